// The folders the script's [Dirs] section makes, as the installer names them ("{app}\data").
#pragma once
#include <string>
#include <vector>

#include "script/script_state.h"

namespace tavrix {

std::vector<std::string> DirsSectionFolders(const ScriptLines& lines);

}  // namespace tavrix
