/*
 * Turns stored installer text into UTF-8 and UTF-8 back into a code page. UTF-16LE is decoded by
 * hand, surrogate pairs included, while code-page text goes through iconv with the code page named
 * "CP" plus its number. Pure ASCII input is returned unchanged in both directions, without opening
 * iconv. AnsiToUtf8 falls back from an unknown code page to CP1252, and then to mapping each byte
 * to the code point of the same value. Utf8ToAnsi returns its input whenever the conversion does
 * not complete.
 */
#include "innounp/inno/stream/text_codec.h"

#include <cerrno>
#include <iconv.h>

namespace tavrix::inno {

namespace {

// Encodes one code point as 1 to 4 bytes. For example, U+00E9 gives 0xC0|3 = 0xC3, then 0x80|0x29
// = 0xA9. The callers here never pass more than U+10FFFF.
void AppendUtf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool IsAscii(std::string_view bytes) {
  for (const char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

std::string Utf16ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() / 2);
  const std::size_t units = bytes.size() / 2;
  // Each unit is little-endian: the low byte comes first.
  auto unit = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                      (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  };
  for (std::size_t i = 0; i < units; ++i) {
    std::uint32_t c = unit(i);
    // A high surrogate followed by a low one forms one code point. D83D DE00 gives 0x10000 + (0x3D
    // << 10) + 0x200 = 0x1F600, and both units are consumed.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < units && unit(i + 1) >= 0xDC00 && unit(i + 1) < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

std::string AnsiToUtf8(std::string_view bytes, std::uint32_t codepage) {
  if (IsAscii(bytes)) return std::string(bytes);
  if (codepage == 0) codepage = 1252;
  // Code page 65001 is UTF-8 on Windows, so its bytes pass through as they are.
  if (codepage == 65001) return std::string(bytes);
  const std::string name = "CP" + std::to_string(codepage);
  iconv_t cd = iconv_open("UTF-8", name.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) cd = iconv_open("UTF-8", "CP1252");
  std::string out;
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    for (const char c : bytes) AppendUtf8(out, static_cast<unsigned char>(c));
    return out;
  }
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char buffer[1024];
  // Output is gathered 1 KB at a time. E2BIG only means the buffer is full, so the loop appends
  // and goes on. Any other error skips one input byte with U+FFFD, which also ends the loop on a
  // sequence cut off at the end.
  while (inLeft > 0) {
    char* o = buffer;
    std::size_t oLeft = sizeof buffer;
    const std::size_t rc = iconv(cd, &in, &inLeft, &o, &oLeft);
    out.append(buffer, static_cast<std::size_t>(o - buffer));
    if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
      AppendUtf8(out, 0xFFFD);  // an unconvertible or cut-off byte
      ++in;
      --inLeft;
    }
  }
  iconv_close(cd);
  return out;
}

std::string Utf8ToAnsi(std::string_view utf8, std::uint32_t codepage) {
  if (IsAscii(utf8) || codepage == 65001) return std::string(utf8);
  if (codepage == 0) codepage = 1252;
  iconv_t cd = iconv_open(("CP" + std::to_string(codepage)).c_str(), "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(utf8);
  std::string out(utf8.size() * 2 + 8, '\0');  // no code page takes more bytes than UTF-8 does
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* o = out.data();
  std::size_t oLeft = out.size();
  const std::size_t rc = iconv(cd, &in, &inLeft, &o, &oLeft);
  iconv_close(cd);
  // Either an error or leftover input returns the original UTF-8, so a partial conversion is never
  // returned.
  if (rc == static_cast<std::size_t>(-1) || inLeft != 0) return std::string(utf8);
  // Shrinks the buffer to the bytes iconv actually wrote.
  out.resize(out.size() - oLeft);
  return out;
}

}  // namespace tavrix::inno
