// Where an installed program finds its helpers: beside itself in a build folder, or in
// its private library folder after `cmake --install`.
#pragma once
#include <functional>
#include <string>

#include "settings/installed_program.h"

namespace tavrix {

// executableFolder itself when the unpacker lies there; otherwise the installed helper
// folder when it holds the unpacker; otherwise executableFolder. The result ends with "/".
std::string HelperFolder(const std::string& executableFolder, const std::string& unpackerName,
                         const std::function<bool(const std::string&)>& fileExists);

}  // namespace tavrix
