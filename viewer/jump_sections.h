// The viewer's Jump menu: the section headers of a text and the line each one leads to.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrix {

struct JumpEntry {
  std::string caption;  // the header up to and including its first "]"
  int line = 0;         // 0-based line that listed it
};

// Every line that, without leading blanks, starts with "[", holds a "]" and no ":" (so a
// header followed by a comment with a colon is left out). Lines end at CR LF, LF or CR.
std::vector<JumpEntry> JumpEntries(std::string_view text);

// The first line (0-based) that, without leading blanks, starts with "[" and contains the
// caption with any "&" removed; nothing when no line does.
std::optional<int> FindJumpLine(std::string_view text, std::string_view caption);

// Calls visit(lineIndex, line) for every line of text, without copying it.
template <typename Visit>
void ForEachLine(std::string_view text, Visit&& visit) {
  std::size_t start = 0;
  int index = 0;
  while (start < text.size()) {
    std::size_t end = start;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    if (!visit(index, text.substr(start, end - start))) return;
    ++index;
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
      ++end;
    start = end + 1;
  }
}

}  // namespace tavrix
