// Plain decimal numbers in text: digits only, no sign, no blanks.
#pragma once
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace tavrix {

// The value of a non-empty run of digits when it is at most max; nothing otherwise
// (another character, an empty text, a value beyond max or beyond 64 bits).
constexpr std::optional<std::uint64_t> ParseDecimal(
    std::string_view text, std::uint64_t max = std::numeric_limits<std::uint64_t>::max()) {
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (max - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace tavrix
