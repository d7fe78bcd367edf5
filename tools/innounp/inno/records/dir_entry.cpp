/*
 * Decodes one [Dirs] record in stored order, with the context's version deciding which fields
 * exist. The stored flag bits become script flag names, in bit order.
 */
#include "innounp/inno/records/dir_entry.h"

namespace tavrix::inno {

DirEntry ReadDirEntry(ByteReader& r, const RecordContext& c) {
  DirEntry d;
  d.name = c.Text(r);
  d.conditions = ReadConditions(r, c);
  if (c.version >= V(4, 0, 11) && c.version < V(4, 1, 0)) r.String();  // permissions, stored in place
  if (c.version >= V(2, 0, 11)) d.attributes = r.U32();
  d.windows = ReadWindowsVersions(r);
  if (c.version >= V(4, 1, 0)) r.I16();  // permissions entry
  // Before 5.2 the stored set has three flags. The loop below still tests five bit positions and
  // takes the names by position.
  const auto flags = r.Flags(c.version >= V(5, 2, 0) ? 5 : 3);  // NTFS compression came in 5.2
  static const char* const kNames[] = {"uninsneveruninstall", "deleteafterinstall",
                                       "uninsalwaysuninstall", "setntfscompression",
                                       "unsetntfscompression"};
  for (unsigned i = 0; i < 5; ++i)
    if (flags >> i & 1) d.flags.emplace_back(kNames[i]);
  return d;
}

}  // namespace tavrix::inno
