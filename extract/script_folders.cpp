#include "extract/script_folders.h"

#include <sys/stat.h>

#include <cerrno>

#include "contents/contained_path.h"

namespace tavrix {

namespace {

// Makes each folder on the way below base, one at a time; a link or a file on the way
// refuses the whole path, so nothing is made through a link.
bool MakeBelow(const std::string& base, const std::string& path) {
  for (std::size_t slash = path.find('/', base.size());; slash = path.find('/', slash + 1)) {
    const std::string step = path.substr(0, slash);
    struct stat info {};
    if (lstat(step.c_str(), &info) == 0) {
      if (!S_ISDIR(info.st_mode)) return false;
    } else if (mkdir(step.c_str(), 0755) != 0 && errno != EEXIST) {
      return false;
    } else if (lstat(step.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
      return false;
    }
    if (slash == std::string::npos) return true;
  }
}

}  // namespace

FoldersMade MakeScriptFolders(const std::string& folder, const std::vector<std::string>& names) {
  FoldersMade result;
  for (const std::string& name : names) {
    const auto path = ContainedPath(folder, name);
    if (path && MakeBelow(folder, *path)) result.made.push_back(*path);
    else result.refused.push_back(name);
  }
  return result;
}

}  // namespace tavrix
