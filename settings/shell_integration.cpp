/*
 * Manages a desktop entry that offers this program as an "open with" choice for Windows
 * executables. ShellVerbCommand builds the Exec value from the program path. RegisterShellVerb
 * writes the entry through WriteEntry or removes it, then starts update-desktop-database when
 * FindProgramOnPath finds it. CheckShellVerbAtStart reads the stored Exec back and rewrites the
 * entry when it no longer matches this program. The tool is launched through a caller-given
 * starter, and StartDetached is one such starter.
 */
#include "settings/shell_integration.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>
#include <thread>
#include <unistd.h>

#include "platform/child_process.h"
#include "platform/folders.h"

namespace tavrix {

namespace fs = std::filesystem;

namespace {

constexpr const char* kMimeTypes = "application/x-ms-dos-executable;application/x-msdownload;";

fs::path EntryPath(const std::string& folder) { return fs::path(folder) / kShellVerbFileName; }

std::string EntryText(const std::string& command) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Tavrix\n"
         "Icon=" + std::string(kDesktopId) + "\n"
         "Exec=" + command + "\n"
         "MimeType=" + kMimeTypes + "\n"
         "NoDisplay=true\n"
         // An "open with" choice: never taken over the user's usual program for .exe files.
         "InitialPreference=1\n"
         "Terminal=false\n";
}

// Written beside the entry and renamed over it, so a reader never sees half a file.
bool WriteEntry(const std::string& folder, const std::string& command) {
  std::error_code error;
  fs::create_directories(folder, error);
  const fs::path target = EntryPath(folder);
  const fs::path temporary = target.string() + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << EntryText(command);
    if (!out.flush()) {
      fs::remove(temporary, error);
      return false;
    }
  }
  fs::rename(temporary, target, error);
  if (error) fs::remove(temporary, error);
  return !error;
}

void UpdateDatabase(const std::string& folder, const std::string& searchPath, const DetachedStarter& start) {
  if (auto tool = FindProgramOnPath("update-desktop-database", searchPath); tool && start)
    start({*tool, folder});
}

}  // namespace

std::string UserApplicationsFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  // XDG_DATA_HOME counts only when it holds an absolute path; an unset, empty or relative value
  // falls back to the home folder's .local/share.
  const std::string base = data && *data == '/' ? std::string(data) + "/"
                                                : platform::HomeFolder() + ".local/share/";
  return base + "applications/";
}

std::string ShellVerbCommand(const std::string& programPath) {
  std::string quoted = "\"";
  for (char c : programPath) {
    // A control character makes the whole path unusable: the function returns empty text, and
    // RegisterShellVerb then writes nothing.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return {};
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  // Example: /opt/x$y 50% becomes "/opt/x\$y 50%%" %f after the loop above, and the loop below
  // doubles the backslash, giving "/opt/x\\$y 50%%" %f.
  quoted += "\" %f";
  // The entry format escapes backslashes once more.
  std::string value;
  for (char c : quoted) {
    if (c == '\\') value += '\\';
    value += c;
  }
  return value;
}

std::optional<std::string> ReadShellVerbCommand(const std::string& applicationsFolder) {
  std::ifstream in(EntryPath(applicationsFolder), std::ios::binary);
  if (!in) return std::nullopt;
  std::string line;
  bool inEntry = false;
  std::string command;
  while (std::getline(in, line)) {
    // Carriage returns are dropped so an entry saved with CRLF line ends still compares equal.
    // Each group header sets inEntry, and the last Exec line inside [Desktop Entry] wins. A file
    // with no Exec line gives empty text, not nullopt.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '[') inEntry = line == "[Desktop Entry]";
    else if (inEntry && line.rfind("Exec=", 0) == 0) command = line.substr(5);
  }
  return command;
}

bool RegisterShellVerb(bool on, const std::string& programPath, const std::string& applicationsFolder,
                       const std::string& searchPath, const DetachedStarter& start) {
  bool done = false;
  if (on) {
    const std::string command = ShellVerbCommand(programPath);
    done = !command.empty() && WriteEntry(applicationsFolder, command);
  } else {
    std::error_code error;
    fs::remove(EntryPath(applicationsFolder), error);
    done = !error;
  }
  if (done) UpdateDatabase(applicationsFolder, searchPath, start);
  return done;
}

bool CheckShellVerbAtStart(const std::string& programPath, const std::string& applicationsFolder,
                           const std::string& searchPath, const DetachedStarter& start) {
  const auto command = ReadShellVerbCommand(applicationsFolder);
  if (!command || command->empty()) return false;
  // The comparison is on the stored text, so a moved program makes the entry be written again. The
  // result stays true whether or not that rewrite succeeds.
  if (*command != ShellVerbCommand(programPath))
    RegisterShellVerb(true, programPath, applicationsFolder, searchPath, start);
  return true;
}

std::optional<std::string> FindProgramOnPath(const std::string& name, const std::string& searchPath) {
  std::stringstream folders(searchPath);
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    if (folder.empty() || folder.front() != '/') continue;  // never the current folder
    const fs::path candidate = fs::path(folder) / name;
    std::error_code error;
    // Only a regular file that the process may execute is accepted, so a directory or a
    // non-executable file of that name is passed over.
    if (fs::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0)
      return candidate.string();
  }
  return std::nullopt;
}

bool StartDetached(const std::vector<std::string>& argv) {
  // The child is shared with the thread so it outlives this function. The thread reads and
  // discards the child's output every 20 ms until it stops running.
  auto child = std::make_shared<platform::ChildProcess>();
  if (!child->Start(argv)) return false;
  std::thread([child] {
    char sink[4096];
    while (child->IsRunning()) {
      child->Read(sink, sizeof sink);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }).detach();
  return true;
}

}  // namespace tavrix
