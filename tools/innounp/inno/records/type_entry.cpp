/*
 * Reads one [Types] record. The type enumeration byte (from 4.0.3) is range-checked but dropped,
 * and the size is skipped: 4 bytes before 4.0, 8 from it.
 */
#include "innounp/inno/records/type_entry.h"

namespace tavrix::inno {

TypeEntry ReadTypeEntry(ByteReader& r, const RecordContext& c) {
  TypeEntry t;
  t.name = c.Text(r);
  t.description = c.Text(r);
  if (c.version >= V(4, 0, 1)) t.languages = c.Text(r);
  if (c.version >= V(4, 0, 0)) t.check = c.Text(r);
  t.windows = ReadWindowsVersions(r);
  t.custom = r.Flags(1) != 0;
  if (c.version >= V(4, 0, 3)) r.Enum(4, "type");
  r.Skip(c.version >= V(4, 0, 0) ? 8 : 4);  // size, worked out at install time
  return t;
}

}  // namespace tavrix::inno
