/*
 * Validates UTF-8 strictly and escapes the rest for console display. Utf8SequenceAt checks one
 * sequence's lead and continuation bytes. ShownText walks the text with it, copying valid
 * sequences and writing each other byte, and each control byte, as \xNN.
 */
#include "innounp/inno/output/shown_text.h"

#include <cstdio>

namespace tavrix::inno {

std::size_t Utf8SequenceAt(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  // The lead byte narrows the second byte: E0 needs A0..BF, ED 80..9F, F0 90..BF and F4 80..8F.
  // Other leads use 80..BF.
  unsigned low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text counts as invalid.
  if (at + length > text.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  return length;
}

std::string ShownText(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = Utf8SequenceAt(text, i);
    const auto b = static_cast<unsigned char>(text[i]);
    if (n == 0 || b < 0x20 || b == 0x7F) {
      char escaped[5];
      // Byte 0x1B becomes "\x1B"; the five-char buffer holds four characters plus the terminator.
      std::snprintf(escaped, sizeof escaped, "\\x%02X", b);
      shown += escaped;
      ++i;
      continue;
    }
    shown.append(text.substr(i, n));
    i += n;
  }
  return shown;
}

}  // namespace tavrix::inno
