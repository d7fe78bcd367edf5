// Turning the installer's stored texts (UTF-16LE or an ANSI code page) into UTF-8.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tavrix::inno {

// Unpaired surrogates become U+FFFD; an odd last byte is dropped.
std::string Utf16ToUtf8(std::string_view bytes);
// `codepage` is a Windows code page number (1252, 1251, 932 ...); bytes the code page
// cannot convert become U+FFFD. 0 means Windows-1252.
std::string AnsiToUtf8(std::string_view bytes, std::uint32_t codepage);

// UTF-8 text in the code page (as a password typed on the installer's system is); the
// text as given when the code page lacks one of its characters.
std::string Utf8ToAnsi(std::string_view utf8, std::uint32_t codepage);

// How an installer stores its texts.
struct TextEncoding {
  bool unicode = false;
  std::uint32_t codepage = 1252;
  std::string operator()(std::string_view stored) const {
    return unicode ? Utf16ToUtf8(stored) : AnsiToUtf8(stored, codepage);
  }
};

}  // namespace tavrix::inno
