// A [Dirs] entry.
#pragma once
#include <string>
#include <vector>

#include "innounp/inno/records/record_context.h"

namespace tavrix::inno {

// One [Dirs] entry as ReadDirEntry fills it. The attributes field is not read before 2.0.11 and
// then keeps 0.
struct DirEntry {
  std::string name;
  Conditions conditions;
  std::uint32_t attributes = 0;
  WindowsVersions windows;
  std::vector<std::string> flags;
};

DirEntry ReadDirEntry(ByteReader& r, const RecordContext& c);

}  // namespace tavrix::inno
