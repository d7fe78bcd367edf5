#include "innounp/inno/records/language_entry.h"

namespace tavrix::inno {

LanguageEntry ReadLanguageEntry(ByteReader& r, const RecordContext& c) {
  // From 6.6 the title and copyright fonts are gone and the dialog font carries the
  // size it was designed for.
  const bool from66 = c.version >= V(6, 6, 0);
  LanguageEntry l;
  l.name = r.String();
  l.languageName = Utf16ToUtf8(r.String());  // always UTF-16, even in ANSI installers
  l.dialogFont = r.String();
  if (!from66) l.titleFont = r.String();
  l.welcomeFont = r.String();
  if (!from66) l.copyrightFont = r.String();
  l.messages = r.String();
  l.licenseText = r.String();
  l.infoBeforeText = r.String();
  l.infoAfterText = r.String();
  l.languageId = from66 ? r.U16() : r.U32();
  if (!c.version.unicode) {
    l.codepage = r.U32();
    if (l.codepage == 0) l.codepage = 1252;  // the compiler's default
  }
  else if (c.version < V(5, 3, 0)) r.U32();
  l.dialogFontSize = r.U32();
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
