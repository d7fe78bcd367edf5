/*
 * Reads one delete entry: its name, conditions and Windows versions, then a type index out of
 * three, mapped to its script keyword.
 */
#include "innounp/inno/records/delete_entry.h"

namespace tavrix::inno {

DeleteEntry ReadDeleteEntry(ByteReader& r, const RecordContext& c) {
  DeleteEntry e;
  e.name = c.Text(r);
  e.conditions = ReadConditions(r, c);
  e.windows = ReadWindowsVersions(r);
  static const char* const kTypes[] = {"files", "filesandordirs", "dirifempty"};
  e.type = kTypes[r.Enum(3, "delete type")];
  return e;
}

}  // namespace tavrix::inno
