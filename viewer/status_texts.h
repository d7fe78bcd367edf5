// Texts of the viewer's status panels that need no window.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tavrix {

// The text length as the status bar shows it: below 1000 the number, then one decimal
// with " K", " M" or " B", where a decimal ".0" is dropped (12000 -> "12 K").
std::string AbbreviatedLength(std::int64_t length, char decimalSeparator = '.');

// The number of characters of UTF-8 text: every byte that does not continue a character.
std::int64_t CharacterCount(std::string_view text);

}  // namespace tavrix
