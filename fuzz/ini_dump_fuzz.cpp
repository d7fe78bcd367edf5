// Fuzz target: the [INI] dump of an arbitrary script, in memory. Every target it accepts
// must stay below the dump folder.
#include "script/ini_dump.h"
#include "script/ini_dump_files.h"
#include "script_fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavrix;
  fuzz::FuzzScript script;
  fuzz::LoadFuzzScript(data, size, script);
  const DumpInputs inputs{"/out/", size > 1 && (data[1] & 1), script.context};
  const IniDump dump = BuildIniDump(script.state.Lines, inputs);
  for (const auto& file : dump.files) {
    const IniDumpTarget target = DumpTargetOf(file.path);
    fuzz::Require(target.refusal.empty() != target.components.empty());
    if (target.components.empty()) continue;
    fuzz::Require(target.components.front() == "{dumpedinifiles}" && target.components.size() >= 2);
    for (const auto& part : target.components) {
      fuzz::Require(!part.empty() && part != "." && part != "..");
      fuzz::Require(part.find_first_of(std::string_view("/\\:\0", 4)) == std::string::npos);
    }
  }
  IniViewText(script.state.Lines, inputs);
  return 0;
}
