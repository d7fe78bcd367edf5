// Turns an unpacker command line (one text starting with the unpacker's bare file name)
// into the arguments of the process to start.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tavrix {

// The first argument names a file in the program's folder; the rest are split by the
// unpacker's quoting rules. A Windows executable (a file starting with "MZ") on another
// host is started through the launcher command (for example "wine"), which itself may
// carry arguments. An empty command line gives no arguments.
std::vector<std::string> UnpackerArguments(std::string_view commandLine,
                                           const std::string& programFolder,
                                           const std::string& launcher);

// True when the file starts with the two bytes "MZ" of a Windows executable.
bool IsWindowsExecutable(const std::string& path);

}  // namespace tavrix
