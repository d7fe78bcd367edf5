#include "innounp/inno/records/language_entry.h"

namespace tavrix::inno {

namespace {

// Before 4.2.2 the code page is not stored: it is the ANSI code page Windows uses for the
// language, found by its primary language (the low ten bits of the identifier).
std::uint32_t DefaultCodePage(std::uint32_t languageId) {
  const std::uint32_t sub = languageId >> 10 & 0x3F;
  switch (languageId & 0x3FF) {
    case 0x01: case 0x20: case 0x29: return 1256;  // Arabic, Urdu, Farsi
    case 0x02: case 0x19: case 0x22: case 0x23: case 0x2F: case 0x44: case 0x50: return 1251;
    case 0x04: return sub == 1 || sub == 4 ? 936 : 950;  // Chinese: simplified, else traditional
    case 0x05: case 0x0E: case 0x15: case 0x18: case 0x1B: case 0x1C: case 0x24: return 1250;
    case 0x1A: return sub == 2 || sub == 3 ? 1251 : 1250;  // Serbian Cyrillic, else Croatian
    case 0x08: return 1253;   // Greek
    case 0x0D: return 1255;   // Hebrew
    case 0x11: return 932;    // Japanese
    case 0x12: return 949;    // Korean
    case 0x1E: return 874;    // Thai
    case 0x1F: case 0x2C: case 0x43: return sub == 2 ? 1251 : 1254;  // Turkish, Azeri, Uzbek
    case 0x25: case 0x26: case 0x27: return 1257;  // Estonian, Latvian, Lithuanian
    case 0x2A: return 1258;   // Vietnamese
    default: return 1252;
  }
}

}  // namespace

LanguageEntry ReadLanguageEntry(ByteReader& r, const RecordContext& c) {
  // From 6.6 the title and copyright fonts are gone and the dialog font carries the
  // size it was designed for.
  const bool from66 = c.version >= V(6, 6, 0);
  LanguageEntry l;
  // Before 4.0 the one language had no name: it is the compiler's default one.
  l.name = c.version >= V(4, 0, 0) ? r.String() : std::string("default");
  // Always UTF-16 from 4.2.2, even in ANSI installers; before in the language's code page.
  const bool wideName = c.version >= V(4, 2, 2);
  std::string languageName = r.String();
  l.dialogFont = r.String();
  if (!from66) l.titleFont = r.String();
  l.welcomeFont = r.String();
  if (!from66) l.copyrightFont = r.String();
  if (c.version >= V(4, 0, 0)) l.messages = r.String();  // before, in the loader
  if (c.version >= V(4, 0, 1)) {
    l.licenseText = r.String();
    l.infoBeforeText = r.String();
    l.infoAfterText = r.String();
  }
  l.languageId = from66 ? r.U16() : r.U32();
  if (!wideName) {
    l.codepage = DefaultCodePage(l.languageId);
  } else if (!c.version.unicode) {
    l.codepage = r.U32();
    if (l.codepage == 0) l.codepage = 1252;  // the compiler's default
  }
  else if (c.version < V(5, 3, 0)) r.U32();
  l.languageName = wideName ? Utf16ToUtf8(languageName) : AnsiToUtf8(languageName, l.codepage);
  l.dialogFontSize = r.U32();
  if (c.version < V(4, 1, 0)) r.U32();  // the dialog font's standard height
  if (from66) {
    r.Skip(8);  // the dialog font's base scale height and width
  } else {
    l.titleFontSize = r.U32();
  }
  l.welcomeFontSize = r.U32();
  if (!from66) l.copyrightFontSize = r.U32();
  if (c.version >= V(5, 2, 3)) l.rightToLeft = r.Bool();
  return l;
}

void DecodeLanguageEntry(LanguageEntry& l, const TextEncoding& text) {
  for (std::string* s : {&l.name, &l.dialogFont, &l.titleFont, &l.welcomeFont, &l.copyrightFont})
    *s = text(*s);
}

}  // namespace tavrix::inno
