// Languages.ini: where it lies, its list of languages, and applying one language's texts.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "settings/ini_image.h"
#include "settings/language_texts.h"

namespace tavrix {

// The first folder that holds Languages.ini (the program's folder first, then installed
// data folders); empty when none does.
std::string FindLanguagesFile(const std::vector<std::string>& folders);
// The folders the running program looks in: beside the executable, then ../share/tavrix/.
std::vector<std::string> LanguageFolders();
// The same for a program whose executable lies in executableFolder: that folder, then the
// installed data folder "../share/tavrix" beside it.
std::vector<std::string> LanguageFolders(const std::string& executableFolder);

// The LangList values ("display name|section"), empty ones dropped, sorted without regard
// to letter case.
std::vector<std::string> BuildLanguageList(const IniImage& languages);
// The parts of an entry: before and after the first '|' (the whole entry when it has none).
std::string LanguageDisplayName(std::string_view entry);
std::string LanguageSectionName(std::string_view entry);

struct LanguageResult {
  bool ok = true;
  std::string failedKey;  // the key whose text could not be used
  std::string error;      // what went wrong, for the log
};

// Sets every key, in table order, to the section's text or else its built-in text, so
// nothing of a previous language survives. Stops at the first text that does not fit its
// pattern (its "%s" marks differ from the built-in text's); what was set before stays.
// A missing file counts as empty; a file that cannot be read changes nothing and fails.
LanguageResult ApplyLanguage(LanguageTexts& texts, const std::string& languagesPath,
                             std::string_view section);
LanguageResult ApplyLanguage(LanguageTexts& texts, const IniImage& languages,
                             std::string_view section);

}  // namespace tavrix
