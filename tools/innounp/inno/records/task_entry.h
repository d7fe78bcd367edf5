// A [Tasks] entry.
#pragma once
#include <string>
#include <vector>

#include "innounp/inno/records/record_context.h"

namespace tavrix::inno {

// Holds a task's decoded texts, its level, its Windows version limits and the names of its set
// flags.
struct TaskEntry {
  std::string name, description, groupDescription, components, languages, check;
  std::int32_t level = 0;
  WindowsVersions windows;
  std::vector<std::string> flags;
};

TaskEntry ReadTaskEntry(ByteReader& r, const RecordContext& c);

}  // namespace tavrix::inno
