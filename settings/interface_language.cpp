/*
 * Loads the interface texts into texts_. The constructor reads the language list once from
 * languagesPath_. Each method applies the preload section or one language's section, and the
 * choice is stored under Options CurrentLanguage. Failures appear as error message boxes through
 * messages_. An empty languagesPath_ leaves the list empty, so ApplyAtStartup keeps the preload
 * texts and Choose reports a load failure.
 */
#include "settings/interface_language.h"

#include <algorithm>

#include "settings/languages_file.h"
#include "settings/message_keys.h"
#include "settings/message_text.h"
#include "settings/setting_keys.h"

namespace tavrix {

InterfaceLanguage::InterfaceLanguage(LanguageTexts& texts, const SettingsFile& settings,
                                     std::string languagesPath, MessagePort& messages)
    : texts_(texts), settings_(settings), languagesPath_(std::move(languagesPath)),
      messages_(messages) {
  // The list is built once, here.
  if (!languagesPath_.empty()) list_ = BuildLanguageList(SettingsFile(languagesPath_).Load());
}

void InterfaceLanguage::ShowError(const std::string& text, const std::string& owner) {
  MessageRequest request = OkMessage(text, MsgKind::Error, texts_);
  request.owner = owner;
  messages_.MsgDlg(request);
}

std::optional<std::string> InterfaceLanguage::ApplyAtStartup(const std::string& currentLanguage) {
  // The preload section is applied first, so the error texts below exist even when the stored
  // language fails to load.
  ApplyLanguage(texts_, languagesPath_, kPreloadSection);
  if (currentLanguage.empty() || list_.empty()) return std::nullopt;

  // The stored entry must match a listed one character for character.
  if (std::find(list_.begin(), list_.end(), currentLanguage) == list_.end()) {
    ShowError(FillPattern(texts_.Get(kLanguageNotListed), {LanguageDisplayName(currentLanguage)}), "");
    // An unlisted stored language is cleared, so this message does not recur at the next start. A
    // load failure below keeps the setting.
    settings_.WriteSetting(SettingSection::Options, "CurrentLanguage", "");
    return std::nullopt;
  }
  if (!ApplyLanguage(texts_, languagesPath_, LanguageSectionName(currentLanguage)).ok) {
    ShowError(FillPattern(texts_.Get(kLanguageLoadFailed), {LanguageDisplayName(currentLanguage)}), "");
    return std::nullopt;
  }
  return currentLanguage;
}

std::optional<std::string> InterfaceLanguage::Choose(const std::string& caption,
                                                     const std::string& owner) {
  std::string name = caption;
  // Menu captions may carry '&' mnemonics, which are removed before comparing with display names.
  std::erase(name, '&');
  auto entry = std::find_if(list_.begin(), list_.end(),
                            [&](const std::string& e) { return LanguageDisplayName(e) == name; });
  // An unknown name and a failed load give the same message. The setting is written only after the
  // language has loaded.
  if (entry == list_.end() || !ApplyLanguage(texts_, languagesPath_, LanguageSectionName(*entry)).ok) {
    ShowError(FillPattern(texts_.Get(kLanguageLoadFailed), {name}), owner);
    return std::nullopt;
  }
  settings_.WriteSetting(SettingSection::Options, "CurrentLanguage", *entry);
  return *entry;
}

void InterfaceLanguage::ChooseDefault() {
  settings_.WriteSetting(SettingSection::Options, "CurrentLanguage", "");
  // The setting is cleared before the preload texts are applied, and the apply result is not
  // checked.
  ApplyLanguage(texts_, languagesPath_, kPreloadSection);
}

}  // namespace tavrix
