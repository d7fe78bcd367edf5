// The small parsing steps applied to the unpacker's details output and the script's
// version line.
#pragma once
#include <string>
#include <string_view>

namespace tavrix {

// "-" when the text (any case) lacks the lower-case label; otherwise what follows the
// first occurrence of the label up to the first CR or LF, trimmed of blanks and control
// characters. Values keep their case.
std::string ValueAfter(std::string_view label, std::string_view text);

// The line from its first decimal digit to its end; the whole line without a digit.
std::string FromFirstDigit(std::string_view line);

// The line up to and including its last decimal digit; the whole line without a digit.
std::string UpToLastDigit(std::string_view line);

}  // namespace tavrix
