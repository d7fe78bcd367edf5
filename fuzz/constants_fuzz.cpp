// Fuzz target: the constant resolvers, the window title and the folder-name suggestions on
// an arbitrary script.
#include "script/custom_message_constants.h"
#include "script/reg_constant.h"
#include "script/script_text.h"
#include "script/setup_values.h"
#include "script_fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavrix;
  fuzz::FuzzScript script;
  fuzz::LoadFuzzScript(data, size, script);
  const ConstantContext& context = script.context;
  std::size_t count = 0;
  for (const auto& line : script.state.Lines) {
    // Only the first 64 lines are checked, which bounds the time each input can take.
    if (++count > 64) break;
    const std::string decoded = DecodeBraceEscapes(line);
    const std::string expanded = ExpandRegConstant(line, context);
    // When no {reg: constant remains after decoding, registry expansion must yield exactly the
    // plain brace decoding.
    if (FindNoCase(decoded, "{reg:") == std::string::npos) fuzz::Require(expanded == decoded);
    const TCMRec cm = ParseCMConstant(line);
    // A parsed custom-message constant must occur in its line, compared case-insensitively.
    fuzz::Require(cm.whole.empty() || FindNoCase(line, cm.whole) != std::string::npos);
    ExpandCMFirstFound(line, context);
    std::vector<std::string> suggestions;
    ExpandCMAllLanguages(line, context, [&suggestions](const std::string& text) {
      AddFolderNameSuggestion(suggestions, text);
    });
    // Every folder-name suggestion must be non-empty and already free of invalid file-name
    // characters.
    for (const auto& name : suggestions) fuzz::Require(StripInvalidFileNameChars(name) == name && !name.empty());
    NormalizeSubkey(line);
    LastPathComponent(line);
    ParseScriptInteger(line);
  }
  // Each of the four title modes is run on every input.
  for (int mode = 0; mode < 4; ++mode) WindowTitle(mode, "/in/setup.exe", script.state.Lines, context);
  LoadFolderNameSuggestions(script.state.Lines, context);
  return 0;
}
