// Turns an unpacker command line (one text starting with the unpacker's bare file name)
// into the arguments of the process to start.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tavrix {

// The command line begins with the unpacker's file name, which names a file in the
// program's folder and may hold blanks of its own; the rest is split by the unpacker's
// quoting rules. A command line that does not begin with that name is split whole. A
// Windows executable (a file starting with "MZ") on another host is started through the
// launcher command (for example "wine"), which itself may carry arguments. An empty
// command line gives no arguments.
std::vector<std::string> UnpackerArguments(std::string_view commandLine,
                                           std::string_view unpackerFileName,
                                           const std::string& programFolder,
                                           const std::string& launcher);

// True when the file starts with the two bytes "MZ" of a Windows executable.
bool IsWindowsExecutable(const std::string& path);

}  // namespace tavrix
