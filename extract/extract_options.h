// The Extract dialog's choices as a value, its stored settings and its destination history.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/ini_image.h"

namespace tavrix {

enum class ExtractMode { All = 1, Selected = 2, App = 3 };

// "all", "selected" or "app".
std::string_view ModeName(ExtractMode mode);

// What the extraction job reads from the dialog when it starts.
struct ExtractOptions {
  ExtractMode mode = ExtractMode::All;
  bool passwordEnabled = false;  // the loaded installer is encrypted
  std::string password;
  bool languageOptionChosen = false;  // CheckBox1 enabled and checked
  std::string language;               // the text of ComboBox3
  bool destNameRenaming = false;      // CheckBox2 enabled and checked

  // The language filter applies when the option is chosen and a language is named.
  bool LanguageFilter(std::string_view noneText) const {
    return languageOptionChosen && language != noneText;
  }
};

// "-" + the ExtractLbl8 text + "-": no language, no subfolder.
std::string NoneText(std::string_view noneWord);

inline constexpr std::size_t kHistoryLimit = 8;

// The dialog's stored state, as read at creation.
struct ExtractDialogSettings {
  std::optional<ExtractMode> mode;  // none: the form's default (all files)
  bool withLanguage = false;
  bool renameFiles = false;
  std::string destination;  // the home folder when nothing is stored, or in private mode
  std::vector<std::string> history;
};

ExtractDialogSettings LoadExtractSettings(const IniImage& image, bool privateMode,
                                          const std::string& homeFolder);

// Written at every closing. In private mode the last folder is empty and the history
// section is erased.
void SaveExtractSettings(IniImage& image, const std::optional<ExtractMode>& mode,
                         bool withLanguage, bool renameFiles, const std::string& destination,
                         const std::vector<std::string>& history, bool privateMode);

// A typed or browsed folder gets the host separator at its end (an empty text stays empty).
std::string WithTrailingSeparator(std::string folder);

// Puts a new destination at the top of the history; a known one keeps its place, and the
// oldest entry goes when the history is full. Blank text is not recorded.
void RememberDestination(std::vector<std::string>& history, const std::string& destination);

}  // namespace tavrix
