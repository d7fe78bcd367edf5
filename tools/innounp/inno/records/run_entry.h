// A [Run] or [UninstallRun] entry.
#pragma once
#include <string>
#include <vector>

#include "innounp/inno/records/record_context.h"

namespace tavrix::inno {

// One [Run] entry as ReadRunEntry fills it. flags hold script flag names, and statusMsg and verb
// stay empty before their releases.
struct RunEntry {
  std::string filename, parameters, workingDir, runOnceId, statusMsg, verb, description;
  std::string onLog;  // from 7.0.0.1
  Conditions conditions;
  WindowsVersions windows;
  std::vector<std::string> flags;
};

RunEntry ReadRunEntry(ByteReader& r, const RecordContext& c);

}  // namespace tavrix::inno
