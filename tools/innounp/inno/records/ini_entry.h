// An [INI] entry.
#pragma once
#include <string>
#include <vector>

#include "innounp/inno/records/record_context.h"

namespace tavrix::inno {

// One [INI] entry as ReadIniEntry fills it. hasValue comes from the fifth stored flag, not from
// whether value is empty.
struct IniEntry {
  std::string filename, section, key, value;
  Conditions conditions;
  WindowsVersions windows;
  bool hasValue = false;
  std::vector<std::string> flags;
};

IniEntry ReadIniEntry(ByteReader& r, const RecordContext& c);

}  // namespace tavrix::inno
