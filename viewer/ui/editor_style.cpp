#include "viewer/ui/editor_style.h"

#include <algorithm>

#include <Qsci/qsciscintilla.h>

namespace tavrix::ui {

namespace {

using Sci = QsciScintillaBase;

// Keyword lists of the script lexer are lower case.
constexpr const char* kInnoSections =
    "setup files dirs icons ini registry run uninstallrun installdelete uninstalldelete tasks "
    "types components languages langoptions messages custommessages code";
constexpr const char* kInnoParameters =
    "source destdir destname flags name filename parameters workingdir iconfilename "
    "iconindex comment root subkey valuetype valuename valuedata section key string "
    "attribs permissions tasks languages components types check beforeinstall afterinstall "
    "description statusmsg runonceid verb type minversion onlybelowversion externalsize "
    "fontinstall strongassemblyname excludes copymode hotkey appusermodelid";
constexpr const char* kPascalKeywords =
    "and array begin case const div do downto else end except external finally for function "
    "goto if in interface mod not of or procedure program record repeat set shl shr string "
    "then to try type until uses var while with xor forward";
// Mnemonics of the decompiled listing: the scripting engine's operations.
constexpr const char* kListingMnemonics =
    "assign calc push pushvar pop call jump jumptrue jumpfalse jumpfz jumpnz ret setstackptr "
    "setflag setflagnot setflagz setflagnz jumpflag popnoreturn compare inc dec settype "
    "pushtype pushlocal setcopypointer neg not pushexceptionhandler popexceptionhandler "
    "startex endtry endfinally endhandler nop";
constexpr const char* kListingDirectives =
    "proc endp type var global import export label begin end";

void Colour(QsciScintilla* e, int style, QColor colour) {
  e->SendScintilla(Sci::SCI_STYLESETFORE, style, colour);
}

void ColourScript(QsciScintilla* e) {
  e->SendScintilla(Sci::SCI_SETKEYWORDS, 0ul, kInnoSections);
  e->SendScintilla(Sci::SCI_SETKEYWORDS, 2ul, kInnoParameters);
  e->SendScintilla(Sci::SCI_SETKEYWORDS, 4ul, kPascalKeywords);
  Colour(e, 1, QColor(0, 128, 0));       // comment
  Colour(e, 2, QColor(44, 105, 167));    // key
  Colour(e, 3, QColor(255, 128, 0));     // parameter
  Colour(e, 4, QColor(120, 0, 240));     // section
  Colour(e, 5, QColor(128, 0, 128));     // preprocessor
  Colour(e, 6, QColor(160, 32, 32));     // inline constant
  Colour(e, 7, QColor(0, 128, 0));       // Pascal comment
  Colour(e, 8, QColor(0, 0, 200));       // Pascal keyword
  Colour(e, 10, QColor(44, 105, 167));   // strings
  Colour(e, 11, QColor(44, 105, 167));
  e->SendScintilla(Sci::SCI_STYLESETBOLD, 4ul, 1L);
}

void ColourListing(QsciScintilla* e) {
  e->SendScintilla(Sci::SCI_SETKEYWORDS, 0ul, kListingMnemonics);
  e->SendScintilla(Sci::SCI_SETKEYWORDS, 3ul, kListingDirectives);
  Colour(e, 1, QColor(128, 128, 128));   // comment, not italic
  Colour(e, 2, QColor(255, 100, 26));    // number
  Colour(e, 3, QColor(44, 105, 167));    // string
  Colour(e, 12, QColor(44, 105, 167));   // character
  Colour(e, 6, QColor(0, 0, 255));       // instruction
  Colour(e, 9, QColor(0, 0, 255));       // directive
  e->SendScintilla(Sci::SCI_STYLESETITALIC, 1ul, 0L);
}

// Rebuilt [Code] source: its keywords (Pascal's, and the words the rebuilding writes), the
// listing beneath each procedure in comments.
constexpr const char* kRebuiltPascalKeywords =
    "and array begin case const div do downto else end except exit break continue finally for "
    "function goto if in label mod not of or procedure record repeat shl shr then to try type "
    "until var while with xor result true false nil";

void ColourPascal(QsciScintilla* e) {
  e->SendScintilla(Sci::SCI_SETKEYWORDS, 0ul, kRebuiltPascalKeywords);
  for (int comment : {2, 3, 4}) Colour(e, comment, QColor(128, 128, 128));
  Colour(e, 7, QColor(255, 100, 26));    // number
  Colour(e, 8, QColor(255, 100, 26));    // hexadecimal number
  Colour(e, 9, QColor(0, 0, 200));       // keyword
  Colour(e, 10, QColor(44, 105, 167));   // string
  Colour(e, 11, QColor(44, 105, 167));   // string left open at the line's end
  Colour(e, 12, QColor(44, 105, 167));   // #13 and its kind
  e->SendScintilla(Sci::SCI_STYLESETBOLD, 9ul, 1L);
}

void ColourIni(QsciScintilla* e) {
  Colour(e, 1, QColor(0, 128, 0));       // comment
  Colour(e, 2, QColor(120, 0, 240));     // section
  Colour(e, 3, QColor(255, 0, 0));       // "=" and other symbols
  Colour(e, 5, QColor(44, 105, 167));    // key
}

}  // namespace

void StyleEditor(QsciScintilla* e, Highlighter highlighter, const ViewerFontSettings& font) {
  e->setLexer(nullptr);
  int lexer = 1;  // plain text
  if (highlighter == Highlighter::Ini) lexer = Sci::SCLEX_PROPERTIES;
  if (highlighter == Highlighter::InnoScript) lexer = Sci::SCLEX_INNOSETUP;
  if (highlighter == Highlighter::Assembler) lexer = Sci::SCLEX_ASM;
  if (highlighter == Highlighter::Pascal) lexer = Sci::SCLEX_PASCAL;
  e->SendScintilla(Sci::SCI_SETLEXER, lexer);

  const QByteArray face = QByteArray::fromStdString(font.name);
  e->SendScintilla(Sci::SCI_STYLESETFONT, Sci::STYLE_DEFAULT, face.constData());
  e->SendScintilla(Sci::SCI_STYLESETSIZE, Sci::STYLE_DEFAULT, font.size);
  e->SendScintilla(Sci::SCI_STYLECLEARALL);
  if (highlighter == Highlighter::Ini) ColourIni(e);
  if (highlighter == Highlighter::InnoScript) ColourScript(e);
  if (highlighter == Highlighter::Assembler) ColourListing(e);
  if (highlighter == Highlighter::Pascal) ColourPascal(e);
  // The gutter's numbers follow the text font.
  e->SendScintilla(Sci::SCI_STYLESETFONT, Sci::STYLE_LINENUMBER, face.constData());
}

int SetLineSpacing(QsciScintilla* e, int extraPixels) {
  // A line keeps at least one pixel of its font's own height (less draws no text at all),
  // and a bounded amount on top of it.
  constexpr int kMostExtraPixels = 1000;
  e->SendScintilla(Sci::SCI_SETEXTRAASCENT, 0);
  e->SendScintilla(Sci::SCI_SETEXTRADESCENT, 0);
  const int natural = static_cast<int>(e->SendScintilla(Sci::SCI_TEXTHEIGHT, 0));
  const int extra = std::clamp(extraPixels, std::min(0, 1 - natural), kMostExtraPixels);
  e->SendScintilla(Sci::SCI_SETEXTRAASCENT, extra / 2);
  e->SendScintilla(Sci::SCI_SETEXTRADESCENT, extra - extra / 2);
  return extra;
}

void SetSmoothing(QsciScintilla* e, int mode) {
  static constexpr int kQuality[] = {Sci::SC_EFF_QUALITY_NON_ANTIALIASED,
                                     Sci::SC_EFF_QUALITY_ANTIALIASED,
                                     Sci::SC_EFF_QUALITY_LCD_OPTIMIZED};
  e->SendScintilla(Sci::SCI_SETFONTQUALITY,
                   mode >= 0 && mode <= 2 ? kQuality[mode] : Sci::SC_EFF_QUALITY_DEFAULT);
}

}  // namespace tavrix::ui
