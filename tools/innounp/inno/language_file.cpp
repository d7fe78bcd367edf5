/*
 * Writes a language record back out as the [LangOptions] section of a language file, with CRLF
 * line ends.
 */
#include "innounp/inno/language_file.h"

#include <cstdio>

namespace tavrix::inno {

std::string WriteLanguageFile(const LanguageEntry& l) {
  char id[16];
  // Only the low 16 bits are kept, as four uppercase hex digits: 0x0409 gives "$0409".
  std::snprintf(id, sizeof id, "$%04X", l.languageId & 0xFFFFu);
  std::string out = "[LangOptions]\r\n";
  auto line = [&](const char* key, const std::string& value) {
    out += std::string(key) + "=" + value + "\r\n";
  };
  line("LanguageName", l.languageName);
  line("LanguageID", id);
  if (l.codepage) line("LanguageCodePage", std::to_string(l.codepage));  // ANSI installers only
  line("DialogFontName", l.dialogFont);
  line("DialogFontSize", std::to_string(l.dialogFontSize));
  line("WelcomeFontName", l.welcomeFont);
  line("WelcomeFontSize", std::to_string(l.welcomeFontSize));
  line("TitleFontName", l.titleFont);
  line("TitleFontSize", std::to_string(l.titleFontSize));
  line("CopyrightFontName", l.copyrightFont);
  line("CopyrightFontSize", std::to_string(l.copyrightFontSize));
  // The key is written only when set; otherwise it is omitted.
  if (l.rightToLeft) line("RightToLeft", "yes");
  return out;
}

}  // namespace tavrix::inno
