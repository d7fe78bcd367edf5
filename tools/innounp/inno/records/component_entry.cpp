#include "innounp/inno/records/component_entry.h"

namespace tavrix::inno {

ComponentEntry ReadComponentEntry(ByteReader& r, const RecordContext& c) {
  ComponentEntry e;
  e.name = c.Text(r);
  e.description = c.Text(r);
  e.types = c.Text(r);
  if (c.version >= V(4, 0, 1)) e.languages = c.Text(r);
  const bool from40 = c.version >= V(4, 0, 0);  // before: no check, level or used; 32-bit sizes
  if (from40) e.check = c.Text(r);
  r.Skip(from40 ? 8 : 4);  // extra disk space
  if (from40) {
    e.level = c.version >= V(6, 7, 0) ? r.U8() : r.I32();
    r.Bool();  // used
  }
  e.windows = ReadWindowsVersions(r);
  // exclusive came in 3.0.8, dontinheritcheck in 4.2.3
  const unsigned count = c.version >= V(4, 2, 3) ? 5 : c.version >= V(3, 0, 8) ? 4 : 3;
  const auto flags = r.Flags(count);
  static const char* const kNames[] = {"fixed", "restart", "disablenouninstallwarning", "exclusive",
                                       "dontinheritcheck"};
  for (unsigned i = 0; i < count; ++i)
    if (flags >> i & 1) e.flags.emplace_back(kNames[i]);
  r.Skip(from40 ? 8 : 4);  // size
  return e;
}

}  // namespace tavrix::inno
