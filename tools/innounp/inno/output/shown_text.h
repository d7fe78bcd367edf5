// Installer texts on the unpacker's console: a control character or a byte that is not
// part of valid UTF-8 would let an installer forge or garble a line of the output, so it
// is shown as \xNN; everything else passes unchanged.
#pragma once
#include <string>
#include <string_view>

namespace tavrix::inno {

std::string ShownText(std::string_view text);

// The length of the valid UTF-8 sequence at text[at] (1 for ASCII); 0 when the byte
// starts none.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t at);

}  // namespace tavrix::inno
