// An [Icons] entry.
#pragma once
#include <string>
#include <vector>

#include "innounp/inno/records/record_context.h"

namespace tavrix::inno {

// One [Icons] shortcut as ReadIconEntry fills it. appUserModelId stays empty before 5.3.5, and
// flags hold script flag names.
struct IconEntry {
  std::string name, filename, parameters, workingDir, iconFile, comment, appUserModelId;
  Conditions conditions;
  WindowsVersions windows;
  std::int32_t iconIndex = 0;
  std::vector<std::string> flags;
};

IconEntry ReadIconEntry(ByteReader& r, const RecordContext& c);

}  // namespace tavrix::inno
