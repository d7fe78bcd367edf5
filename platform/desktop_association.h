// Whether the desktop has a program for a kind of file, read from the freedesktop.org
// association files (mimeapps.list, defaults.list, mimeinfo.cache).
#pragma once
#include <string>
#include <vector>

namespace tavrix::platform {

// The folders the association files are looked up in, most important first.
struct DesktopFolders {
  std::vector<std::string> configDirs;  // $XDG_CONFIG_HOME, then $XDG_CONFIG_DIRS
  std::vector<std::string> dataDirs;    // $XDG_DATA_HOME, then $XDG_DATA_DIRS
};

// The folders as the environment gives them, with the standard's defaults.
DesktopFolders DesktopFoldersFromEnvironment();

// True when a desktop entry that exists is named for one of the MIME types as a default,
// an added association or in the installed programs' cache. Removed associations are
// not weighed: a program named anywhere is taken as an association.
bool HasAssociatedProgram(const std::vector<std::string>& mimeTypes, const DesktopFolders& folders);

}  // namespace tavrix::platform
