/*
 * Applies one rule to entry paths: each backslash-separated name must be non-empty, not "." or
 * "..", and free of slashes and control characters. Printable replaces control characters so a
 * path fits on one output line.
 */
#include "package/entry_names.h"

namespace tavrix::package {

namespace {
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }
}  // namespace

bool IsSafeEntryPath(std::string_view path) {
  std::size_t start = 0;
  while (true) {
    // With no further backslash, the name runs to the end; "a\\b", a leading or trailing
    // backslash, or an empty path each give an empty name and fail.
    const std::size_t end = std::min(path.find('\\', start), path.size());
    const std::string_view name = path.substr(start, end - start);
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
      if (c == '/' || IsControl(c)) return false;
    if (end == path.size()) return true;
    start = end + 1;
  }
}

std::string Printable(std::string_view path) {
  std::string shown(path);
  for (char& c : shown)
    if (IsControl(c)) c = '?';
  return shown;
}

}  // namespace tavrix::package
