/*
 * Splits an installer path on backslashes and slashes, rejects any empty, "." or ".." component,
 * and joins the rest onto base with '/'. ContainedRegularFile also checks every prefix with lstat
 * to refuse symbolic links, and it requires a regular file at the end. PlainFileName looks only at
 * the text after the last backslash.
 */
#include "contents/contained_path.h"

#include <sys/stat.h>

#include <vector>

namespace tavrix {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// No Windows file name holds a control character (NUL included); one in an installer's
// name could steer a terminal or a log line that shows the path.
bool HasControl(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20) return true;
  return false;
}

// Components of a relative installer path; nothing when any of them is unsafe.
std::optional<std::vector<std::string_view>> SafeComponents(std::string_view path) {
  if (path.empty() || IsSeparator(path.front()) || HasControl(path)) {
    return std::nullopt;
  }
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // Using <= takes the component after the last separator too, so "a\b" gives "a" and "b", while a
  // trailing separator leaves an empty last part and rejects "a\".
  while (start <= path.size()) {
    std::size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    const std::string_view part = path.substr(start, end - start);
    // Doubled separators such as "a\\b" also give an empty part and are rejected.
    if (part.empty() || part == "." || part == "..") return std::nullopt;
    parts.push_back(part);
    start = end + 1;
  }
  return parts;
}

}  // namespace

std::optional<std::string> ContainedPath(const std::string& base, std::string_view installerPath) {
  const auto parts = SafeComponents(installerPath);
  if (!parts || base.empty()) return std::nullopt;
  std::string path = base;
  for (std::size_t i = 0; i < parts->size(); ++i) {
    if (i > 0) path += '/';
    path += (*parts)[i];
  }
  return path;
}

std::optional<std::string> ContainedRegularFile(const std::string& base, std::string_view installerPath) {
  const auto parts = SafeComponents(installerPath);
  if (!parts || base.empty()) return std::nullopt;
  std::string path = base;
  struct stat info {};
  for (std::size_t i = 0; i < parts->size(); ++i) {
    if (i > 0) path += '/';
    path += (*parts)[i];
    // Every prefix is checked, so a link in any folder on the way is refused, not just a link at
    // the file itself.
    if (lstat(path.c_str(), &info) != 0 || S_ISLNK(info.st_mode)) return std::nullopt;
  }
  // After the loop, info holds the lstat of the full path.
  if (!S_ISREG(info.st_mode)) return std::nullopt;
  return path;
}

std::optional<std::string> PlainFileName(std::string_view installerPath) {
  // Only a backslash splits here, so a name containing '/' is rejected instead of being split.
  const std::size_t slash = installerPath.rfind('\\');
  const std::string_view name = slash == std::string_view::npos ? installerPath : installerPath.substr(slash + 1);
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
      HasControl(name)) {
    return std::nullopt;
  }
  return std::string(name);
}

}  // namespace tavrix
