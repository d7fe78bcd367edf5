// Well-known folders of the host and the free space of a volume.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace tavrix::platform {

// Every folder returned here ends with the host separator.
std::string HomeFolder();          // $HOME, else the password database
std::string TempFolder();          // $TMPDIR, else /tmp
std::string ConfigFolder();        // $XDG_CONFIG_HOME, else ~/.config
std::string ExecutableFolder();    // folder of the running program
std::string ExecutablePath();      // full path of the running program

// Where programs named without a folder are looked for: $PATH, else the usual system list.
std::string ProgramSearchPath();

// Free bytes available to the user on the volume that holds path (or, when path does
// not exist yet, its nearest existing parent). Empty when nothing can be asked.
std::optional<std::uint64_t> FreeSpace(const std::string& path);

// True when a file can be created in the folder.
bool FolderIsWritable(const std::string& folder);

constexpr char kSeparator = '/';

}  // namespace tavrix::platform
