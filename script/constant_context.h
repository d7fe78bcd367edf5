// What the constant resolvers read besides the text: the custom messages, the languages,
// the Extract dialog's language choice and the registry.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "script/ini_view.h"

namespace tavrix {

// Reads one string value: root name ("HKEY_CURRENT_USER"), subkey (with its leading "\"),
// value name. Nothing when the key or value is missing.
using RegistryRead = std::function<std::optional<std::string>(
    const std::string& root, const std::string& subkey, const std::string& valueName)>;

struct ConstantContext {
  const IniView* customMessages = nullptr;  // CustomMessageStore; none reads as empty
  std::string languageNames;                // LanguageNames, "a;b;"
  // The Extract dialog's language, only while "With selected language (experimental):" is
  // ticked and its language box is enabled.
  std::optional<std::string> selectedLanguage;
  RegistryRead readRegistry;  // empty: the host's registry (none on Linux: defaults)
};

}  // namespace tavrix
