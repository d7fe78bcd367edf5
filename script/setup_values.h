// What the program derives from the script's [Setup] values: the main window's title and
// the Extract dialog's folder-name suggestions.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "script/constant_context.h"
#include "script/script_state.h"

namespace tavrix {

constexpr const char* kProgramTitle = "Tavrix v0.9.2";

// Title modes of the setting MainWindowTitle.
enum class TitleMode { Basic = 0, InstallerPath = 1, ApplicationName = 2, PathAndApplication = 3 };

// " - [name version]" from AppName and AppVerName (or AppVersion); empty when no name is known.
std::string ApplicationText(const ScriptLines& lines, const ConstantContext& context);

// The caption for a title mode (0 to 3; any other number reads as 0) and the installer
// opened last.
std::string WindowTitle(int mode, const std::string& loadedInstaller, const ScriptLines& lines,
                        const ConstantContext& context);

// Appends text, cleaned of invalid file-name characters, unless it is empty or already there.
void AddFolderNameSuggestion(std::vector<std::string>& suggestions, std::string_view text);

// The suggestions from AppName, AppVerName and DefaultDirName, sorted; the first is the one
// to select.
std::vector<std::string> LoadFolderNameSuggestions(const ScriptLines& lines, const ConstantContext& context);

}  // namespace tavrix
