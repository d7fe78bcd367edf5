/*
 * Decodes one [INI] record: four texts, the conditions and the Windows versions, then a five-bit
 * set. Its first four bits are script flags and the last one marks that a value is stored.
 */
#include "innounp/inno/records/ini_entry.h"

namespace tavrix::inno {

IniEntry ReadIniEntry(ByteReader& r, const RecordContext& c) {
  IniEntry e;
  e.filename = c.Text(r);
  e.section = c.Text(r);
  e.key = c.Text(r);
  e.value = c.Text(r);
  e.conditions = ReadConditions(r, c);
  e.windows = ReadWindowsVersions(r);
  const auto flags = r.Flags(5);
  static const char* const kNames[] = {"createkeyifdoesntexist", "uninsdeleteentry",
                                       "uninsdeletesection", "uninsdeletesectionifempty"};
  for (unsigned i = 0; i < 4; ++i)
    if (flags >> i & 1) e.flags.emplace_back(kNames[i]);
  e.hasValue = flags >> 4 & 1;
  return e;
}

}  // namespace tavrix::inno
