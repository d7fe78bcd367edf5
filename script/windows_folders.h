// The folders the installer's constants stand for on a default Windows (64-bit, on drive
// C:, a placeholder user), for showing [Registry] and [INI] values as Windows would read
// them after an installation, with {app} as the script's DefaultDirName.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "script/constant_context.h"
#include "script/script_state.h"

namespace tavrix {

// The user name in the user folders ("C:\Users\User\AppData\Roaming"): the host's own name
// and home folder are never shown unasked.
inline constexpr std::string_view kPlaceholderUser = "User";

struct WindowsFolders {
  std::vector<std::pair<std::string, std::string>> folders;  // "{win}" -> "C:\Windows"
};

// The map for this script: 64-bit install mode (ArchitecturesInstallIn64BitMode) picks the
// 64-bit Program Files for {pf} and {cf}, administrative mode (PrivilegesRequired) the
// common folders for the {auto...} constants, and {app} is DefaultDirName with its
// constants resolved (left as "{app}" when the script names none).
WindowsFolders DefaultWindowsFolders(const ScriptLines& lines, const ConstantContext& context);

// Every folder constant of the map in text (any letter case) replaced by its folder; other
// constants stay as they are.
std::string WithWindowsFolders(std::string_view text, const WindowsFolders& map);

}  // namespace tavrix
