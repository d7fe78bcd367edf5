// A [Components] entry.
#pragma once
#include <string>
#include <vector>

#include "innounp/inno/records/record_context.h"

namespace tavrix::inno {

struct ComponentEntry {
  std::string name, description, types, languages, check;
  // Read as one byte from 6.7.0 and as a 32-bit integer from 4.0.0; older entries keep 0.
  std::int32_t level = 0;
  WindowsVersions windows;
  std::vector<std::string> flags;
};

ComponentEntry ReadComponentEntry(ByteReader& r, const RecordContext& c);

}  // namespace tavrix::inno
