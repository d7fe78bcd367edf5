// The program's "open with" entry for Windows executables: a freedesktop .desktop file
// in the user's applications folder, written, read back and removed on the option.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavrix {

// The id the desktop knows the program by: the installed desktop entry, icon and AppStream
// metainfo are named after it.
inline constexpr const char* kDesktopId = "org.example.tavrix.Tavrix";
inline constexpr const char* kShellVerbFileName = "tavrix-exefile.desktop";

// Starts a program with its arguments, without a shell; false when it cannot start.
using DetachedStarter = std::function<bool(const std::vector<std::string>& argv)>;

// $XDG_DATA_HOME/applications/, else ~/.local/share/applications/.
std::string UserApplicationsFolder();

// The Exec value of the entry for the program: the quoted path and "%f", escaped as
// the desktop-entry format asks. Empty for a path no entry can hold (line breaks,
// control characters).
std::string ShellVerbCommand(const std::string& programPath);

// The Exec value of the entry in folder, as stored; nothing when there is no entry.
std::optional<std::string> ReadShellVerbCommand(const std::string& applicationsFolder);

// RegisterShellVerb: on writes the entry (replacing one that is there), off removes it.
// Then update-desktop-database is run on the folder when it is found on searchPath
// (a PATH-style list). Failures change nothing else; false when the entry could not be
// written or removed.
bool RegisterShellVerb(bool on, const std::string& programPath, const std::string& applicationsFolder,
                       const std::string& searchPath, const DetachedStarter& start);

// The check when the main window first shows: true when an entry with a command exists
// (the menu item is then checked); an entry whose command differs from this program's
// is written again.
bool CheckShellVerbAtStart(const std::string& programPath, const std::string& applicationsFolder,
                           const std::string& searchPath, const DetachedStarter& start);

// The full path of an executable file named name in one of the folders of searchPath.
std::optional<std::string> FindProgramOnPath(const std::string& name, const std::string& searchPath);

// Runs the program on a thread of its own until it ends, so nobody waits for it.
bool StartDetached(const std::vector<std::string>& argv);

}  // namespace tavrix
