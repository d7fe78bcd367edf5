// Conversion between the program's text (UTF-8) and the 8-bit code pages of installers
// and of the unpacker's console, through iconv.
#pragma once
#include <string>
#include <string_view>

namespace tavrix::platform {

// iconv name of a Windows code page number: 65001 -> "UTF-8", 1251 -> "CP1251".
std::string CodePageName(unsigned codePage);

// True when iconv can convert between the code page and UTF-8.
bool CodePageAvailable(unsigned codePage);

// Converts text between two iconv character sets. Bytes that cannot be converted are
// replaced by '?', so no input ever makes a conversion fail or loop.
std::string ConvertText(std::string_view text, const std::string& from, const std::string& to);

// The character set a code page setting names: a Windows code page number ("866",
// "1251", "65001") or an iconv name ("CP437", "KOI8-R"); empty for the locale's own.
// Empty when iconv knows no such set. A locale of plain ASCII counts as UTF-8.
std::string CodePageOfSetting(std::string_view setting);

// The system's "ANSI" and "OEM" code pages. On Linux both are settings of this layer;
// by default both are the locale's character set (UTF-8).
struct CodePages {
  std::string ansi = "UTF-8";
  std::string oem = "UTF-8";
};
CodePages& SystemCodePages();

inline std::string OemToAnsi(std::string_view text) {
  const auto& cp = SystemCodePages();
  if (cp.oem == cp.ansi) return std::string(text);
  return ConvertText(text, cp.oem, cp.ansi);
}
inline std::string AnsiToOem(std::string_view text) {
  const auto& cp = SystemCodePages();
  if (cp.oem == cp.ansi) return std::string(text);
  return ConvertText(text, cp.ansi, cp.oem);
}

}  // namespace tavrix::platform
