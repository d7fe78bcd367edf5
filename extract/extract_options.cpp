/*
 * Moves the Extract dialog's state between the settings image and a plain value, and keeps its
 * destination history. Loading reads the mode, the two flags, the last folder and the history,
 * falling back to the home folder; saving writes the same keys back and leaves no history in
 * private mode. RememberDestination keeps the history newest first and at most kHistoryLimit long.
 */
#include "extract/extract_options.h"

#include <algorithm>

#include "core/ascii_text.h"
#include "platform/folders.h"
#include "settings/private_mode.h"
#include "settings/setting_keys.h"
#include "settings/setting_values.h"

namespace tavrix {

namespace {
constexpr std::string_view kOptions = SettingSection::Options;
constexpr std::string_view kHistory = SettingSection::ExtractCBList;
}  // namespace

std::string_view ModeName(ExtractMode mode) {
  switch (mode) {
    case ExtractMode::Selected: return "selected";
    case ExtractMode::App: return "app";
    case ExtractMode::All: break;
  }
  // All falls through to here, as does any value outside the enum, so both are named "all".
  return "all";
}

std::string NoneText(std::string_view noneWord) { return "-" + std::string(noneWord) + "-"; }

ExtractDialogSettings LoadExtractSettings(const IniImage& image, bool privateMode,
                                          const std::string& homeFolder) {
  ExtractDialogSettings settings;
  // A missing key reads as 1, all files; a stored number outside 1 to 3 leaves mode empty.
  int mode = ReadInteger(image, kOptions, "ExtractMode", 1);
  if (mode >= 1 && mode <= 3) settings.mode = static_cast<ExtractMode>(mode);
  settings.withLanguage = ReadFlagOnAt1(image, kOptions, "ExtractWithLang", false);
  settings.renameFiles = ReadFlagOnAt1(image, kOptions, "ExtractAndRenameFiles", false);

  settings.destination = homeFolder;
  // Private mode skips the stored folder and history, so the destination stays the home folder.
  if (!privateMode) {
    std::string last = ReadText(image, kOptions, "ExtractCBLastDir", "");
    if (!last.empty()) settings.destination = last;
    settings.history = ReadHistory(image, kHistory, privateMode);
    if (settings.history.size() > kHistoryLimit) settings.history.resize(kHistoryLimit);
  }
  // With no history and the home folder as destination, the home folder seeds the list so the box
  // has at least that entry.
  if (settings.history.empty() && settings.destination == homeFolder)
    settings.history.push_back(homeFolder);
  return settings;
}

void SaveExtractSettings(IniImage& image, const std::optional<ExtractMode>& mode,
                         bool withLanguage, bool renameFiles, const std::string& destination,
                         const std::vector<std::string>& history, bool privateMode) {
  if (mode) image.SetValue(kOptions, "ExtractMode", std::to_string(static_cast<int>(*mode)));
  image.SetValue(kOptions, "ExtractWithLang", FlagText(withLanguage));
  image.SetValue(kOptions, "ExtractAndRenameFiles", FlagText(renameFiles));
  image.SetValue(kOptions, "ExtractCBLastDir", ValueForSave(privateMode, "ExtractCBLastDir", destination));
  // The section is erased first so entries dropped from the list do not remain; in private mode
  // nothing is written back.
  image.EraseSection(kHistory);
  if (!privateMode) WriteHistory(image, kHistory, history, privateMode);
}

std::string WithTrailingSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != platform::kSeparator) folder.push_back(platform::kSeparator);
  return folder;
}

void RememberDestination(std::vector<std::string>& history, const std::string& destination) {
  // The blank test uses the trimmed text, but the untrimmed text is compared and stored;
  // comparison is exact, so a different letter case counts as new.
  if (TrimBlanks(destination).empty()) return;
  if (std::find(history.begin(), history.end(), destination) != history.end()) return;
  // Example: with 8 entries the list is cut to 7, then the new one goes first, giving 8 again.
  if (history.size() >= kHistoryLimit) history.resize(kHistoryLimit - 1);
  history.insert(history.begin(), destination);
}

}  // namespace tavrix
