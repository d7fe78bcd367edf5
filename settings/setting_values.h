// The value kinds of the settings file: integers, flags, texts and list sections.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "settings/ini_image.h"

namespace tavrix {

// Decimal text, or "$" / "0x" / "0X" followed by hexadecimal digits; a leading minus is
// allowed. Nothing for empty, malformed or out-of-range (32-bit) text.
std::optional<int> ParseInteger(std::string_view text);

// Readers over one loaded image. A missing key, and an empty or malformed integer, give
// the default.
int ReadInteger(const IniImage& image, std::string_view section, std::string_view key, int def);
// Flags come in two kinds: on only for the value 1, or on for any value other than 0.
bool ReadFlagOnAt1(const IniImage& image, std::string_view section, std::string_view key, bool def);
bool ReadFlagUnless0(const IniImage& image, std::string_view section, std::string_view key,
                     bool def);
// A text; with emptyIsMissing an empty value gives the default as well.
std::string ReadText(const IniImage& image, std::string_view section, std::string_view key,
                     std::string_view def, bool emptyIsMissing = false);

inline std::string FlagText(bool on) { return on ? "1" : "0"; }

}  // namespace tavrix
