// A [Languages] entry: its name, code page, fonts and compiled messages.
#pragma once
#include <cstdint>
#include <string>

#include "innounp/inno/records/record_context.h"

namespace tavrix::inno {

struct LanguageEntry {
  std::string name;          // the script's Name: english
  std::string languageName;  // English, Deutsch ...
  std::string dialogFont, titleFont, welcomeFont, copyrightFont;
  std::string messages;      // the compiled messages, as stored
  std::string licenseText, infoBeforeText, infoAfterText;
  std::uint32_t languageId = 0;
  std::uint32_t codepage = 0;  // 0 in Unicode installers
  std::uint32_t dialogFontSize = 0, titleFontSize = 0, welcomeFontSize = 0, copyrightFontSize = 0;
  bool rightToLeft = false;
};

// The name and font texts stay as stored until the installer's encoding is known.
LanguageEntry ReadLanguageEntry(ByteReader& r, const RecordContext& c);
// Decodes the stored texts once the encoding is known.
void DecodeLanguageEntry(LanguageEntry& l, const TextEncoding& text);

}  // namespace tavrix::inno
