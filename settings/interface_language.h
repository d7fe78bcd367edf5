// The interface language: the language list, the start-up choice, menu choices and Default.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/ports.h"
#include "settings/language_texts.h"
#include "settings/settings_file.h"

namespace tavrix {

class InterfaceLanguage {
 public:
  // The language list is built here, once; languagesPath may be empty (no Languages.ini).
  InterfaceLanguage(LanguageTexts& texts, const SettingsFile& settings, std::string languagesPath,
                    MessagePort& messages);

  // Languages.ini exists: the Language submenu is shown.
  bool Available() const { return !languagesPath_.empty(); }
  const std::vector<std::string>& List() const { return list_; }

  // At start: the built-in texts, then the stored language. A stored language that is no
  // longer listed is reported (Msg19) and forgotten; one that fails to load is reported
  // (Msg20) and kept. Returns the entry whose menu item gets the check mark, if any.
  std::optional<std::string> ApplyAtStartup(const std::string& currentLanguage);

  // A language chosen in the menu, by its caption. On success the entry is stored as the
  // current language and returned; on failure Msg20 is shown over owner and the stored
  // choice stays.
  std::optional<std::string> Choose(const std::string& caption, const std::string& owner);

  // Back to the built-in texts; the stored choice becomes empty.
  void ChooseDefault();

 private:
  void ShowError(const std::string& text, const std::string& owner);

  LanguageTexts& texts_;
  const SettingsFile& settings_;
  std::string languagesPath_;
  MessagePort& messages_;
  std::vector<std::string> list_;
};

// The section name that no language uses, so every key takes its built-in text.
constexpr const char* kPreloadSection = "preload";

}  // namespace tavrix
