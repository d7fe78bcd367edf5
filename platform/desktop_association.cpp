/*
 * Gathers the association files under each config and data folder. Each file is read for lines
 * whose key is one of the MIME types under the given group headings, and their semicolon lists are
 * split into desktop entry ids. A type has a program once any named id exists under some data
 * folder's applications folder, either directly or in the dash-to-folder form. The folders come
 * from the XDG variables, with home-based and standard defaults.
 */
#include "platform/desktop_association.h"

#include <cstdlib>
#include <string_view>

#include "core/ascii_text.h"
#include "core/file_exists.h"
#include "core/whole_file.h"
#include "platform/folders.h"

namespace tavrix::platform {

namespace {

std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder.push_back('/');
  return folder;
}

// The absolute folders of a colon-separated variable, or the fallback when it has none.
std::vector<std::string> FolderList(const char* name, std::string_view fallback) {
  const char* value = std::getenv(name);
  // An unset or empty variable uses the fallback. Relative entries are dropped, so "/a::b:/c"
  // gives "/a/" and "/c/".
  std::string_view list = value && *value ? std::string_view(value) : fallback;
  std::vector<std::string> folders;
  while (!list.empty()) {
    const std::size_t colon = list.find(':');
    const std::string_view part = list.substr(0, colon);
    if (!part.empty() && part.front() == '/') folders.push_back(WithSlash(std::string(part)));
    list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
  }
  return folders;
}

// The desktop entries an association file names for the type in the given groups.
std::vector<std::string> NamedEntries(const std::string& file, const std::string& mimeType,
                                      std::initializer_list<std::string_view> groups) {
  std::vector<std::string> entries;
  const auto text = ReadWholeFile(file);
  if (!text) return entries;
  bool inGroup = false;
  for (const std::string& raw : SplitLines(*text)) {
    const std::string_view line = TrimBlanks(raw);
    // A heading line ends the current group. The next group counts only when its trimmed heading
    // equals one of the given headings exactly.
    if (!line.empty() && line.front() == '[') {
      inGroup = false;
      for (std::string_view group : groups) inGroup |= line == group;
      continue;
    }
    const std::size_t equals = line.find('=');
    // Keys are compared after trimming blanks around them. Lines outside a chosen group, or
    // without '=', are passed over.
    if (!inGroup || equals == std::string_view::npos || TrimBlanks(line.substr(0, equals)) != mimeType) continue;
    std::string_view value = line.substr(equals + 1);
    while (!value.empty()) {
      const std::size_t semicolon = value.find(';');
      const std::string_view entry = TrimBlanks(value.substr(0, semicolon));
      if (!entry.empty()) entries.emplace_back(entry);
      value = semicolon == std::string_view::npos ? std::string_view() : value.substr(semicolon + 1);
    }
  }
  return entries;
}

// A desktop entry's id "vendor-app.desktop" may also lie as vendor/app.desktop.
bool EntryInstalled(const std::string& id, const DesktopFolders& folders) {
  for (const std::string& data : folders.dataDirs) {
    const std::string applications = data + "applications/";
    if (FileExists(applications + id)) return true;
    std::string nested = id;
    // Dashes become slashes one at a time, left to right, each change kept: "a-b-c.desktop" also
    // tries "a/b-c.desktop" and then "a/b/c.desktop".
    for (std::size_t dash = nested.find('-'); dash != std::string::npos; dash = nested.find('-', dash + 1)) {
      nested[dash] = '/';
      if (FileExists(applications + nested)) return true;
    }
  }
  return false;
}

}  // namespace

DesktopFolders DesktopFoldersFromEnvironment() {
  DesktopFolders folders;
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  // A home variable counts only when it holds an absolute path. Otherwise the folder under the
  // home folder is used.
  folders.configDirs.push_back(configHome && *configHome == '/' ? WithSlash(configHome) : HomeFolder() + ".config/");
  for (std::string& dir : FolderList("XDG_CONFIG_DIRS", "/etc/xdg")) folders.configDirs.push_back(std::move(dir));
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  folders.dataDirs.push_back(dataHome && *dataHome == '/' ? WithSlash(dataHome) : HomeFolder() + ".local/share/");
  for (std::string& dir : FolderList("XDG_DATA_DIRS", "/usr/local/share/:/usr/share/")) folders.dataDirs.push_back(std::move(dir));
  return folders;
}

bool HasAssociatedProgram(const std::vector<std::string>& mimeTypes, const DesktopFolders& folders) {
  std::vector<std::string> files;  // association files, then the caches
  // The order is each config folder's mimeapps.list, then each data folder's three applications
  // files.
  for (const std::string& config : folders.configDirs) files.push_back(config + "mimeapps.list");
  for (const std::string& data : folders.dataDirs) {
    files.push_back(data + "applications/mimeapps.list");
    files.push_back(data + "applications/defaults.list");
    files.push_back(data + "applications/mimeinfo.cache");
  }
  for (const std::string& mimeType : mimeTypes) {
    if (mimeType.empty()) continue;
    for (const std::string& file : files) {
      // Every file is searched under all three headings, and a file that cannot be read gives no
      // ids. The search stops at the first installed id.
      for (const std::string& id :
           NamedEntries(file, mimeType, {"[Default Applications]", "[Added Associations]", "[MIME Cache]"})) {
        if (EntryInstalled(id, folders)) return true;
      }
    }
  }
  return false;
}

}  // namespace tavrix::platform
