/*
 * Finds Languages.ini among candidate folders, turns its LangList into the sorted menu list,
 * splits each entry into caption and section, and loads one section's texts. The path overload of
 * ApplyLanguage only reads the file and passes the image to the image overload. That overload
 * walks the built-in table, so only built-in keys are ever set.
 */
#include "settings/languages_file.h"

#include <algorithm>
#include <filesystem>

#include "core/file_exists.h"
#include "platform/folders.h"
#include "settings/builtin_texts.h"
#include "settings/settings_file.h"

namespace tavrix {

namespace fs = std::filesystem;

std::string FindLanguagesFile(const std::vector<std::string>& folders) {
  for (const auto& folder : folders) {
    fs::path candidate = fs::path(folder) / "Languages.ini";
    if (FileExists(candidate.string())) return candidate.string();
  }
  return {};
}

std::vector<std::string> LanguageFolders() { return LanguageFolders(platform::ExecutableFolder()); }

std::vector<std::string> LanguageFolders(const std::string& executableFolder) {
  return {executableFolder, (fs::path(executableFolder) / ".." / "share" / "tavrix").lexically_normal().string()};
}

std::vector<std::string> BuildLanguageList(const IniImage& languages) {
  std::vector<std::string> list;
  for (auto& value : languages.ListEntries("LangList"))
    if (!value.empty()) list.push_back(std::move(value));
  // Only ASCII letters are folded and other bytes compare as they are; stable_sort keeps entries
  // that differ only in case in their file order.
  auto lower = [](std::string s) {
    for (char& c : s)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return s;
  };
  std::stable_sort(list.begin(), list.end(),
                   [&](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
  return list;
}

std::string LanguageDisplayName(std::string_view entry) {
  return std::string(entry.substr(0, entry.find('|')));
}

std::string LanguageSectionName(std::string_view entry) {
  auto bar = entry.find('|');
  return std::string(bar == std::string_view::npos ? entry : entry.substr(bar + 1));
}

LanguageResult ApplyLanguage(LanguageTexts& texts, const std::string& languagesPath,
                             std::string_view section) {
  // state starts at Missing, so an empty path behaves like a missing file: an empty image, and
  // every key gets its built-in text.
  SettingsFile::LoadState state = SettingsFile::LoadState::Missing;
  IniImage image;
  if (!languagesPath.empty()) image = SettingsFile(languagesPath).Load(&state);
  if (state == SettingsFile::LoadState::Unreadable)
    return {false, {}, "cannot read " + languagesPath};
  return ApplyLanguage(texts, image, section);
}

LanguageResult ApplyLanguage(LanguageTexts& texts, const IniImage& languages,
                             std::string_view section) {
  for (const auto& [key, builtIn] : BuiltInTexts()) {
    auto text = languages.Value(section, key);
    if (!text) {
      texts.Set(key, std::string(builtIn));
      continue;
    }
    // A pattern the program fills must keep its marks; elsewhere a '%' is plain text.
    int wanted = PatternMarks(builtIn);
    // A built-in text with no marks (0) or with other conversions (-1) accepts any translation. A
    // built-in "%s of %s" needs a text with exactly two "%s" marks and no other conversion.
    if (wanted > 0 && PatternMarks(*text) != wanted)
      return {false, std::string(key), "the text of " + std::string(key) + " does not fit its pattern"};
    texts.Set(key, *text);
  }
  return {};
}

}  // namespace tavrix
