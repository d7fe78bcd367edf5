// The value lines of a .reg file: quoting and backslash escapes, the numeric and byte
// encodings of each value type, and the wrapping of long byte lists.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tavrix {

// Doubled quotes become \" when they come in an even number of pairs; then every lone
// backslash (none beside it, no quote after it) is doubled.
std::string EscapeRegText(std::string_view text);

// Hex digits are written in lower case, as the registry editor writes them.

// "dword:" data: the low 32 bits as 8 hex digits; the text itself when it is no number.
std::string DwordData(std::string_view text);
// "hex(b):" data: the 64-bit number's bytes, lowest first, as "xx,xx,..."; the text itself
// when it is no number.
std::string QwordData(std::string_view text);
// True when the text reads as bytes: hex digits and blanks, at least 3 long, a blank at
// every third position.
bool IsHexByteText(std::string_view text);
// "hex:" data: the script's binary form (two hex digits a byte, blanks between) as bytes;
// any other text as its own bytes, so the file stays importable.
std::string BinaryData(std::string_view text);
// Each {break} of a multi-string value as the NUL that separates its strings; doubled
// braces stay as they are.
std::string MultiStringBreaks(std::string_view text);
// Bytes of an expandsz or multisz value: hex byte text with commas, or the text in
// UTF-16LE followed by its terminator (a multi-string's list ends with a second one).
std::string StringBytesData(std::string_view text, bool multi);

// The lines of one value: "name"= followed by the typed data, the byte lists cut after a
// comma into continuation lines. name is already escaped. Empty for an unknown type.
std::vector<std::string> RegValueLines(const std::string& name, std::string_view type, const std::string& data);

}  // namespace tavrix
