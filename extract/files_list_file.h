// FilesList.txt: the installer paths an extraction takes, handed to the unpacker with "@".
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tavrix {

inline constexpr std::string_view kFilesListName = "FilesList.txt";

// The list's bytes: each path converted from the program's text to the unpacker's code
// page (an iconv name; text it cannot hold becomes "?"), each followed by CR LF.
std::string FileListBytes(const std::vector<std::string>& paths, const std::string& codePage);

// Writes the list into the private work folder, replacing an older one. A symbolic link
// in its place is never followed. False when the file could not be written whole.
bool WriteFileList(const std::string& path, const std::vector<std::string>& paths,
                   const std::string& codePage);

// True when no file is left at path (nothing was there, or it was deleted).
bool RemoveFileList(const std::string& path);

}  // namespace tavrix
