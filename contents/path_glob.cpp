/*
 * Matches shell-style patterns against installer paths by trying the pattern on several parts of
 * the path. WholeMatch consumes one pattern character per step and, at a star, tries every
 * possible length for it. PathGlobMatches calls WholeMatch on the file name, the whole path and
 * each leading folder.
 */
#include "contents/path_glob.h"

#include <string>

#include "core/ascii_text.h"

namespace tavrix {

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The whole of text against the whole of pattern; backtracks over the stars.
bool WholeMatch(std::string_view pattern, std::string_view text) {
  if (pattern.empty()) return text.empty();
  // A double star tries every split of the rest of the text, separators included. For example,
  // "a**z" matches "a\b\z".
  if (pattern.compare(0, 2, "**") == 0) {
    const std::string_view rest = pattern.substr(2);
    for (std::size_t from = 0; from <= text.size(); ++from)
      if (WholeMatch(rest, text.substr(from))) return true;
    return false;
  }
  if (pattern.front() == '*') {
    const std::string_view rest = pattern.substr(1);
    for (std::size_t from = 0; from <= text.size(); ++from) {
      if (WholeMatch(rest, text.substr(from))) return true;
      // A single star may end just before a separator but never covers one. "*.txt" against
      // "a\b.txt" fails once the scan reaches the backslash.
      if (from < text.size() && IsSeparator(text[from])) break;
    }
    return false;
  }
  if (text.empty()) return false;
  const char p = pattern.front(), t = text.front();
  // "?" matches any character but a separator, a separator matches either slash, and other
  // characters compare after A to Z folding.
  const bool same = p == '?' ? !IsSeparator(t)
                  : IsSeparator(p) ? IsSeparator(t)
                                   : AsciiLower(p) == AsciiLower(t);
  return same && WholeMatch(pattern.substr(1), text.substr(1));
}

}  // namespace

bool PathGlobMatches(std::string_view pattern, std::string_view path) {
  // An empty pattern matches nothing here, although WholeMatch would pair it with an empty path.
  if (pattern.empty()) return false;
  bool hasSeparator = false;
  for (char c : pattern) hasSeparator = hasSeparator || IsSeparator(c);
  if (!hasSeparator) {
    // The name is the text after the last separator, so "*.ini" matches "dir\x.ini" through
    // "x.ini".
    std::size_t nameStart = path.size();
    while (nameStart > 0 && !IsSeparator(path[nameStart - 1])) --nameStart;
    if (WholeMatch(pattern, path.substr(nameStart))) return true;
  }
  // After the whole path, each leading folder is tried both without and with its separator, so the
  // patterns "dir" and "dir/" both match "dir\a.txt".
  if (WholeMatch(pattern, path)) return true;
  // A leading folder of the path: everything below it.
  for (std::size_t end = 0; end < path.size(); ++end)
    if (IsSeparator(path[end]) &&
        (WholeMatch(pattern, path.substr(0, end)) || WholeMatch(pattern, path.substr(0, end + 1))))
      return true;
  return false;
}

}  // namespace tavrix
