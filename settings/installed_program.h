// Whether the running program is an installed one, which never writes beside itself.
#pragma once
#include <functional>
#include <string>

namespace tavrix {

// The folder under the install prefix that holds the helpers (the unpacker, the
// decompiler and its library), relative to the program's own folder.
inline constexpr const char* kInstalledHelperFolder = "../lib/tavrix/";

// True for a program under a system prefix (/usr, /usr/local, /opt), and for one whose
// unpacker lies in the installed helper folder rather than beside it (any install
// prefix). A program run from its build folder has its helpers beside it.
bool IsInstalledProgram(const std::string& executablePath, const std::string& unpackerName,
                        const std::function<bool(const std::string&)>& fileExists);

}  // namespace tavrix
