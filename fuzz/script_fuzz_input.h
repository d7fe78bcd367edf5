// Turns fuzz bytes into a loaded script: lines, custom messages and language names, with a
// registry that answers some value names (one answer holds line ends).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/ascii_text.h"
#include "script/constant_context.h"
#include "script/language_list.h"
#include "script/script_state.h"

namespace tavrix::fuzz {

struct FuzzScript {
  ScriptState state;
  ConstantContext context;
};

inline void LoadFuzzScript(const std::uint8_t* data, std::size_t size, FuzzScript& script) {
  script.state.Lines = SplitLines(std::string_view(reinterpret_cast<const char*>(data), size));
  std::vector<std::string> store = SectionValuesOf(script.state.Lines, "CustomMessages");
  store.insert(store.begin(), "[CustomMessages]");
  script.state.CustomMessageStore.Load(store);
  script.state.LanguageNames = ReadLanguageList(script.state.Lines, false).names;
  script.context.customMessages = &script.state.CustomMessageStore;
  script.context.languageNames = script.state.LanguageNames;
  if (size > 0 && (data[0] & 1)) script.context.selectedLanguage = "en";
  script.context.readRegistry = [](const std::string&, const std::string& subkey, const std::string& name)
      -> std::optional<std::string> {
    if (name == "nl") return "a\"\r\n[HKEY_LOCAL_MACHINE\\Evil]\r\n\"x\"=\"y";
    if (name == "v") return subkey;
    return std::nullopt;
  };
}

// Stops the run: libFuzzer reports the input that broke the rule.
inline void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace tavrix::fuzz
