// Small text functions the readers of the script share: brace escapes, replacement without
// letter case, file-name cleaning, subkeys, the walk of the language names and the extent
// of a braced constant.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrix {

// Every occurrence of what (A to Z in any case), left to right, replaced by with; the
// inserted text is not searched again. An empty what changes nothing.
std::string ReplaceAllNoCase(std::string_view text, std::string_view what, std::string_view with);
// The same with an exact comparison.
std::string ReplaceAll(std::string_view text, std::string_view what, std::string_view with);

// "%7B" -> "{" and "%7D" -> "}", in any letter case.
std::string DecodeBraceEscapes(std::string_view text);

// Removes " * / : < > ? \ |; every other byte, control characters included, stays.
std::string StripInvalidFileNameChars(std::string_view text);
// The text after the last "\" that is not the final character, less one trailing "\".
std::string LastPathComponent(std::string_view path);
// True when a holds a blank and the text after its last blank occurs in b (exact case).
bool LastWordContained(std::string_view a, std::string_view b);
// "\" in front unless present, one trailing "\" dropped, then "\\" -> "\" in one pass.
std::string NormalizeSubkey(std::string_view key);
// Both trimmed, joined with one blank, the result trimmed.
std::string JoinMessageArgs(std::string_view message, std::string_view args);
// True when needle is not empty and occurs in text (exact case).
bool Occurs(std::string_view needle, std::string_view text);

// The items of a language-name list "a;b;": up to each ";", ending at the first empty item.
std::vector<std::string> LanguageItems(std::string_view languageNames);

// A whole number as the script writes one: an optional sign, then decimal digits, or
// hexadecimal digits after "$" or "0x" (up to 16, read as 64 bits). Nothing otherwise.
std::optional<std::int64_t> ParseScriptInteger(std::string_view text);

// A folder text without one trailing "/" or "\".
std::string WithoutTrailingSeparator(std::string_view folder);

// From the "{" at start, the text up to the brace that brings the depth back to zero, or
// the rest of the text when the braces never close.
std::string_view BraceConstantAt(std::string_view text, std::size_t start);

}  // namespace tavrix
