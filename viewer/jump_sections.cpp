/*
 * Finds the section header lines of a text for a jump list and the line a chosen caption leads to;
 * both skip leading blanks and tabs and look only at lines whose next character is "[".
 */
#include "viewer/jump_sections.h"

namespace tavrix {

namespace {

std::string_view WithoutLeadingBlanks(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  return line.substr(i);
}

}  // namespace

std::vector<JumpEntry> JumpEntries(std::string_view text) {
  std::vector<JumpEntry> entries;
  ForEachLine(text, [&](int index, std::string_view line) {
    const std::string_view body = WithoutLeadingBlanks(line);
    // A line holding a colon anywhere is skipped, and the entry keeps the text through the first
    // "]", so "[Files] x" lists as "[Files]".
    if (!body.empty() && body.front() == '[' && body.find(':') == std::string_view::npos) {
      const std::size_t close = body.find(']');
      if (close != std::string_view::npos)
        entries.push_back({std::string(body.substr(0, close + 1)), index});
    }
    return true;
  });
  return entries;
}

std::optional<int> FindJumpLine(std::string_view text, std::string_view caption) {
  std::string wanted;
  // Ampersands are dropped from the caption, then matched case-sensitively anywhere in the line.
  for (char c : caption)
    if (c != '&') wanted += c;
  std::optional<int> found;
  ForEachLine(text, [&](int index, std::string_view line) {
    const std::string_view body = WithoutLeadingBlanks(line);
    if (!body.empty() && body.front() == '[' && body.find(wanted) != std::string_view::npos) {
      found = index;
      return false;
    }
    return true;
  });
  return found;
}

}  // namespace tavrix
