/*
 * Compares, searches, trims, splits and joins ASCII text. Only A to Z change case; every other
 * byte compares as it is, so other bytes never match across case. FindNoCase serves ReplaceFirst
 * and the ContainsNoCase helper. Positions it returns index the unchanged text.
 */
#include "core/ascii_text.h"

#include <cstring>

namespace tavrix {

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = AsciiLower(c);
  return lower;
}

std::size_t FindNoCase(std::string_view text, std::string_view needle, std::size_t from) {
  // needle.size() is checked first so that text.size() - needle.size() cannot wrap; an empty
  // needle is then found at from.
  if (needle.size() > text.size() || from > text.size() - needle.size()) return std::string_view::npos;
  if (needle.empty()) return from;
  // Candidates are the places where the first character matches in either case; a first
  // character without case (a bracket, a digit) is found by the library's fast search.
  const char lower = AsciiLower(needle.front());
  const char upper = (lower >= 'a' && lower <= 'z') ? char(lower - 'a' + 'A') : lower;
  const std::string_view rest = needle.substr(1);
  const std::size_t last = text.size() - needle.size();
  for (std::size_t i = from; i <= last; ++i) {
    if (lower == upper) {
      // A first character without case lets memchr jump to the next candidate. Example: needle
      // "[a" in "x[b[a": memchr finds 1 and 'b' fails, then finds 3 and 'a' matches, so the result
      // is 3.
      const void* hit = std::memchr(text.data() + i, lower, last - i + 1);
      if (!hit) return std::string_view::npos;
      i = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
    } else if (text[i] != lower && text[i] != upper) {
      continue;
    }
    std::size_t k = 0;
    while (k < rest.size() && AsciiLower(text[i + 1 + k]) == AsciiLower(rest[k])) ++k;
    if (k == rest.size()) return i;
  }
  return std::string_view::npos;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

std::string_view TrimControl(std::string_view text) {
  // Every byte up to 0x20 counts as space; bytes from 0x80 up are kept.
  auto isSpace = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string ReplaceFirst(std::string_view text, std::string_view what, std::string_view with,
                         bool noCase) {
  std::size_t at = noCase ? FindNoCase(text, what) : text.find(what);
  std::string result(text);
  // An empty what leaves the text unchanged.
  if (at != std::string_view::npos && !what.empty()) result.replace(at, what.size(), with);
  return result;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  // One allocation for the list, however long the text (a script can hold 100,000 lines).
  std::size_t breaks = 0;
  // A CR LF counts twice, so the reserve may overshoot but never falls short.
  for (char c : text) breaks += (c == '\n' || c == '\r') ? 1 : 0;
  lines.reserve(breaks + 1);
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    // CR LF ends one line, not two: "a\r\nb" gives "a" and "b", while "a\n\nb" gives "a", "" and
    // "b".
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // Text after the last line end becomes the final line; empty text gives no lines.
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

std::string PrintableLine(std::string_view text) {
  std::string shown(text);
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  return shown;
}

}  // namespace tavrix
