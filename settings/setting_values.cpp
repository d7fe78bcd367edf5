/*
 * Turns the raw text of settings values into ints, flags and strings. Each reader falls back to
 * its given default when the key is absent or its integer text does not parse.
 */
#include "settings/setting_values.h"

#include <charconv>
#include <climits>

namespace tavrix {

// The sign is taken off first and the rest must parse as a non-negative number. So "-0x10" gives
// -16 and "$1F" gives 31. "--5" is rejected: from_chars reads "-5", and the value < 0 test refuses
// it.
std::optional<int> ParseInteger(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (!text.empty() && text.front() == '$') {
    base = 16;
    text.remove_prefix(1);
  } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  if (negative) value = -value;
  // The range is checked after negating, so "-2147483648" fits while "2147483648" does not.
  if (value < INT_MIN || value > INT_MAX) return std::nullopt;
  return static_cast<int>(value);
}

int ReadInteger(const IniImage& image, std::string_view section, std::string_view key, int def) {
  auto value = image.Value(section, key);
  if (!value) return def;
  return ParseInteger(*value).value_or(def);
}

bool ReadFlagOnAt1(const IniImage& image, std::string_view section, std::string_view key, bool def) {
  return ReadInteger(image, section, key, def ? 1 : 0) == 1;
}

bool ReadFlagUnless0(const IniImage& image, std::string_view section, std::string_view key,
                     bool def) {
  return ReadInteger(image, section, key, def ? 1 : 0) != 0;
}

std::string ReadText(const IniImage& image, std::string_view section, std::string_view key,
                     std::string_view def, bool emptyIsMissing) {
  auto value = image.Value(section, key);
  if (!value || (emptyIsMissing && value->empty())) return std::string(def);
  return *value;
}

}  // namespace tavrix
