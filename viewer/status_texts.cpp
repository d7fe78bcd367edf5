/*
 * Formats the text's length for the status bar and counts its UTF-8 characters, each from the text
 * alone.
 */
#include "viewer/status_texts.h"

#include <cstdio>

namespace tavrix {

std::string AbbreviatedLength(std::int64_t length, char decimalSeparator) {
  if (length < 1000) return std::to_string(length);
  struct Unit {
    double divisor;
    const char* suffix;
  };
  Unit unit{1e3, " K"};
  if (length >= 1000000000) unit = {1e9, " B"};
  else if (length >= 1000000) unit = {1e6, " M"};
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(length) / unit.divisor);
  std::string text = buffer;
  const std::size_t point = text.find('.');
  if (point != std::string::npos) text[point] = decimalSeparator;
  // Example: 12000 prints as "12.0", so the separator and its zero are erased, giving "12 K";
  // 12345 keeps "12.3 K".
  if (point != std::string::npos && point + 1 < text.size() && text[point + 1] == '0')
    text.erase(point, 2);
  return text + unit.suffix;
}

std::int64_t CharacterCount(std::string_view text) {
  std::int64_t count = 0;
  // A byte of the form 10xxxxxx continues a character, so only lead bytes and ASCII bytes are
  // counted.
  for (unsigned char c : text) count += (c & 0xC0) != 0x80;
  return count;
}

}  // namespace tavrix
