#include "app/extraction_code_dump.h"

#include "app/script_views.h"
#include "extract/extraction_finish.h"
#include "script/code_section.h"

namespace tavrix {

DumpWriter DecompiledCodeDump(AppState& state, const CustomSettings& settings, RunnerEnvironment environment,
                              const LanguageTexts& texts, CodeDumpPorts ports) {
  // The environment is moved into the lambda, so the writer owns its copy while the other captured
  // objects are shared.
  return [&state, &settings, environment = std::move(environment), &texts, ports](const std::string& folder) {
    // Quiet: the log keeps the extraction's own output.
    UnpackerRunner runner(environment, texts, {ports.messages, ports.log, ports.progress, ports.events});
    const RunCommand run = [&runner](const std::string& command) {
      return runner.RunUnpackerQuiet(command, false, false);
    };
    const CodeSectionInputs inputs = CodeInputs(state, settings);
    CodeSectionResult result = DecompileCode(inputs, run, ports.events, texts);
    // A non-empty message becomes the dump's failure text. The cache is updated only after both
    // checks pass.
    if (!result.message.empty()) return DumpResult{false, result.message};
    if (!result.usable || result.stopped) return DumpResult{};
    state.Script.DecompiledCode = result.Cached();
    return WriteDumpFile(folder, kCodeDumpName, result.text);
  };
}

}  // namespace tavrix
