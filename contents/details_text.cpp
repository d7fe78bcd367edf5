/*
 * ValueAfter finds a label case-insensitively and returns the rest of that line, trimmed;
 * FromFirstDigit and UpToLastDigit cut a line at its first or last digit.
 */
#include "contents/details_text.h"

#include "core/ascii_text.h"

namespace tavrix {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::string ValueAfter(std::string_view label, std::string_view text) {
  std::size_t at = FindNoCase(text, label);
  if (at == std::string_view::npos) return "-";
  std::string_view rest = text.substr(at + label.size());
  rest = rest.substr(0, rest.find_first_of("\r\n"));
  return std::string(TrimControl(rest));
}

// For example, "version 6.2.0" gives "6.2.0".
std::string FromFirstDigit(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i)
    if (IsDigit(line[i])) return std::string(line.substr(i));
  return std::string(line);
}

std::string UpToLastDigit(std::string_view line) {
  // For example, "v5.5.9 (u)" gives "v5.5.9".
  for (std::size_t i = line.size(); i-- > 0;)
    if (IsDigit(line[i])) return std::string(line.substr(0, i + 1));
  return std::string(line);
}

}  // namespace tavrix
