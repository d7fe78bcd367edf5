// Letter-case and trimming helpers for script text and unpacker output. Only the ASCII
// letters A to Z change case; every other byte compares as it is.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tavrix {

constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

std::string AsciiLower(std::string_view text);

// Position of the first occurrence of needle in text, ignoring the case of A to Z,
// or npos. Positions index the unchanged text.
std::size_t FindNoCase(std::string_view text, std::string_view needle, std::size_t from = 0);
inline bool ContainsNoCase(std::string_view text, std::string_view needle) {
  return FindNoCase(text, needle) != std::string_view::npos;
}
bool EqualsNoCase(std::string_view a, std::string_view b);

// Trims blanks and control characters (bytes up to 0x20) from both ends.
std::string_view TrimControl(std::string_view text);
// Trims blanks only.
std::string_view TrimBlanks(std::string_view text);

// Replaces the first occurrence of what (case as given by noCase) by with.
std::string ReplaceFirst(std::string_view text, std::string_view what, std::string_view with,
                         bool noCase);

// Splits text into lines at CR LF, LF or CR; a final line end adds no empty line.
std::vector<std::string> SplitLines(std::string_view text);

// The text with each control character (below 0x20) shown as "?", for a line on a terminal
// or in a log that an outside name must not steer.
std::string PrintableLine(std::string_view text);
// The lines joined, each followed by CR LF.
std::string JoinLines(const std::vector<std::string>& lines);

}  // namespace tavrix
