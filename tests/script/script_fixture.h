// Shared fixtures of the script tests: the demo installer's script as the installer holds
// it (8-bit, custom messages in code page 1251), and script states.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/ascii_text.h"
#include "platform/code_page.h"
#include "script/constant_context.h"
#include "script/script_state.h"
#include "support/test_data.h"
#include "support/temp_folder.h"

namespace tavrix::test {

inline std::string SourcePath(const std::string& relative) {
  return std::string(TAVRIX_TEST_DATA_DIR) + "/../../" + relative;
}

// The demo's script in the code page the packer stores it in.
inline ScriptLines DemoScriptLines() {
  const std::string utf8 = ReadWholeFile(SourcePath("samples/demo/install_script.iss"));
  return SplitLines(platform::ConvertText(utf8, "UTF-8", "CP1251"));
}

// A script state as the loader leaves it: lines and the custom-message store.
inline ScriptState StateOf(ScriptLines lines) {
  ScriptState state;
  state.Lines = std::move(lines);
  std::vector<std::string> store = SectionValuesOf(state.Lines, "CustomMessages");
  store.insert(store.begin(), "[CustomMessages]");
  state.CustomMessageStore.Load(store);
  return state;
}

inline ConstantContext ContextOf(const ScriptState& state) {
  ConstantContext context;
  context.customMessages = &state.CustomMessageStore;
  context.languageNames = state.LanguageNames;
  return context;
}

}  // namespace tavrix::test
