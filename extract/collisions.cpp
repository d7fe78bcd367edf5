/*
 * Works out where extracted rows land and which of those places are already taken. For rows placed
 * by RowTargets, ExistingTargets keeps those with anything at the path. NoLinkOnTheWay and
 * FreeRenamedPath then decide whether, and under which free name, a renamed copy may go.
 */
#include "extract/collisions.h"

#include <sys/stat.h>

#include "contents/contained_path.h"
#include "contents/file_list.h"

namespace tavrix {

namespace {

bool SomethingAt(const std::string& path) {
  struct stat info {};
  // lstat also sees a link whose target is missing.
  return lstat(path.c_str(), &info) == 0;
}

}  // namespace

std::vector<RowTarget> RowTargets(const std::string& folder, const FileList& list, const std::vector<std::size_t>& rows) {
  std::vector<RowTarget> targets;
  for (std::size_t row : rows)
    if (auto path = ContainedPath(folder, list.Path(row))) targets.push_back({row, std::move(*path)});
  return targets;
}

std::vector<RowTarget> ExistingTargets(const std::vector<RowTarget>& targets) {
  std::vector<RowTarget> existing;
  for (const RowTarget& target : targets)
    if (SomethingAt(target.path)) existing.push_back(target);
  return existing;
}

bool NoLinkOnTheWay(const std::string& folder, const std::string& path) {
  // The path must start with folder, or it is not below it at all.
  if (path.compare(0, folder.size(), folder) != 0) return false;
  for (std::size_t slash = path.find('/', folder.size()); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    struct stat info {};
    // Each prefix up to a slash after folder must be a real directory; lstat makes a link fail
    // S_ISDIR. For folder "/d/" and path "/d/a/b.txt", only "/d/a" is checked, not the final name.
    if (lstat(path.substr(0, slash).c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  }
  return true;
}

std::string FreeRenamedPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  std::size_t dot = path.rfind('.');
  // A dot in a folder name or at a dot file's start does not count, e.g. "/d/a.b/c" gives
  // "/d/a.b/c$1" and ".cfg" gives ".cfg$1", while "x/r.txt" gives "x/r$1.txt".
  if (dot == std::string::npos || dot <= nameStart) dot = path.size();
  for (unsigned n = 1;; ++n) {
    std::string candidate = path.substr(0, dot) + "$" + std::to_string(n) + path.substr(dot);
    if (!SomethingAt(candidate)) return candidate;
  }
}

}  // namespace tavrix
