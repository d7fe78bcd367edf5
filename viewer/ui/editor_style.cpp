/*
 * Sets up the viewer's Scintilla editor. It picks the lexer for a highlighter and loads its
 * keyword lists. It derives each colour from the editor's palette through ColoursForTheme, so the
 * lexer's own colours read on light or dark themes. StyleEditor clears every style to the default
 * style before it sets keywords and lexer colours, because the clearing overwrites them.
 * SetLineSpacing and SetSmoothing adjust spacing and font quality on their own.
 */
#include "viewer/ui/editor_style.h"

#include <algorithm>

#include <QPalette>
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
// Rebuilt [Code] source: its keywords (Pascal's, and the words the rebuilding writes), the
// listing beneath each procedure in comments.
constexpr const char* kRebuiltPascalKeywords =
    "and array begin case const div do downto else end except exit break continue finally for "
    "function goto if in label mod not of or procedure record repeat shl shr then to try type "
    "until var while with xor result true false nil";

QColor ToQColor(Rgb c) { return QColor(c.r, c.g, c.b); }
Rgb ToRgb(const QColor& c) { return {c.red(), c.green(), c.blue()}; }

// Keyword set indices are the lexer's own. Bold and italic here use the style numbers that
// BuiltInStyleColours colours. This runs after the styles are cleared, which would otherwise undo
// them.
void SetKeywords(QsciScintilla* e, Highlighter highlighter) {
  if (highlighter == Highlighter::InnoScript) {
    e->SendScintilla(Sci::SCI_SETKEYWORDS, 0ul, kInnoSections);
    e->SendScintilla(Sci::SCI_SETKEYWORDS, 2ul, kInnoParameters);
    e->SendScintilla(Sci::SCI_SETKEYWORDS, 4ul, kPascalKeywords);
    e->SendScintilla(Sci::SCI_STYLESETBOLD, 4ul, 1L);  // sections
  }
  if (highlighter == Highlighter::Assembler) {
    e->SendScintilla(Sci::SCI_SETKEYWORDS, 0ul, kListingMnemonics);
    e->SendScintilla(Sci::SCI_SETKEYWORDS, 3ul, kListingDirectives);
    e->SendScintilla(Sci::SCI_STYLESETITALIC, 1ul, 0L);  // comments, not italic
  }
  if (highlighter == Highlighter::Pascal) {
    e->SendScintilla(Sci::SCI_SETKEYWORDS, 0ul, kRebuiltPascalKeywords);
    e->SendScintilla(Sci::SCI_STYLESETBOLD, 9ul, 1L);  // keywords
  }
}

}  // namespace

void StyleEditor(QsciScintilla* e, Highlighter highlighter, const ViewerFontSettings& font) {
  // Any QScintilla lexer object is dropped, so the lexer is chosen by number through SCI_SETLEXER
  // instead.
  e->setLexer(nullptr);
  int lexer = 1;  // plain text
  if (highlighter == Highlighter::Ini) lexer = Sci::SCLEX_PROPERTIES;
  if (highlighter == Highlighter::InnoScript) lexer = Sci::SCLEX_INNOSETUP;
  if (highlighter == Highlighter::Assembler) lexer = Sci::SCLEX_ASM;
  if (highlighter == Highlighter::Pascal) lexer = Sci::SCLEX_PASCAL;
  e->SendScintilla(Sci::SCI_SETLEXER, lexer);

  // The palette is read on each call, so the colours follow the theme in force when styling runs.
  const EditorColours colours = ColoursForTheme(ThemeOf(*e));
  const QByteArray face = QByteArray::fromStdString(font.name);
  e->SendScintilla(Sci::SCI_STYLESETFONT, Sci::STYLE_DEFAULT, face.constData());
  e->SendScintilla(Sci::SCI_STYLESETSIZE, Sci::STYLE_DEFAULT, font.size);
  e->SendScintilla(Sci::SCI_STYLESETFORE, Sci::STYLE_DEFAULT, ToQColor(colours.text));
  e->SendScintilla(Sci::SCI_STYLESETBACK, Sci::STYLE_DEFAULT, ToQColor(colours.paper));
  // Copies the default style's font, size and colours to every style. This is why the gutter font
  // and lexer colours are set after it.
  e->SendScintilla(Sci::SCI_STYLECLEARALL);
  SetKeywords(e, highlighter);
  // Backgrounds stay as cleared to the paper, so only foregrounds are set per style.
  for (const StyleColour& s : BuiltInStyleColours(highlighter))
    e->SendScintilla(Sci::SCI_STYLESETFORE, s.style, ToQColor(StyleColourOn(s.colour, colours)));
  // The gutter's numbers follow the text font, on the theme's window colours.
  e->SendScintilla(Sci::SCI_STYLESETFONT, Sci::STYLE_LINENUMBER, face.constData());
  e->SendScintilla(Sci::SCI_STYLESETFORE, Sci::STYLE_LINENUMBER, ToQColor(colours.marginText));
  e->SendScintilla(Sci::SCI_STYLESETBACK, Sci::STYLE_LINENUMBER, ToQColor(colours.marginPaper));
  e->SendScintilla(Sci::SCI_SETCARETFORE, ToQColor(colours.text));
  e->setCaretLineBackgroundColor(ToQColor(colours.caretLine));
  e->SendScintilla(Sci::SCI_INDICSETFORE, kWordMarkIndicator, ToQColor(colours.wordMark));
  const QPalette& palette = e->palette();
  // Selection colours come from the palette as they are, not through ColoursForTheme. The 1 tells
  // Scintilla to use the given colour.
  e->SendScintilla(Sci::SCI_SETSELFORE, 1, palette.color(QPalette::Active, QPalette::HighlightedText));
  e->SendScintilla(Sci::SCI_SETSELBACK, 1, palette.color(QPalette::Active, QPalette::Highlight));
}

// Base and Text give the text area and Window and WindowText the gutter, in the order of
// ThemeColours' fields.
ThemeColours ThemeOf(const QWidget& editor) {
  const QPalette& p = editor.palette();
  return {ToRgb(p.color(QPalette::Active, QPalette::Base)), ToRgb(p.color(QPalette::Active, QPalette::Text)),
          ToRgb(p.color(QPalette::Active, QPalette::Window)), ToRgb(p.color(QPalette::Active, QPalette::WindowText))};
}

int SetLineSpacing(QsciScintilla* e, int extraPixels) {
  // A line keeps at least one pixel of its font's own height (less draws no text at all),
  // and a bounded amount on top of it.
  constexpr int kMostExtraPixels = 1000;
  // Both extras are zeroed first, so SCI_TEXTHEIGHT reports the font's own line height without the
  // old spacing.
  e->SendScintilla(Sci::SCI_SETEXTRAASCENT, 0);
  e->SendScintilla(Sci::SCI_SETEXTRADESCENT, 0);
  const int natural = static_cast<int>(e->SendScintilla(Sci::SCI_TEXTHEIGHT, 0));
  // With a natural height of 15 the lower bound is -14, so a request of -20 becomes -14 and one
  // pixel remains. min(0, …) keeps the bound at 0 when the height is 0.
  const int extra = std::clamp(extraPixels, std::min(0, 1 - natural), kMostExtraPixels);
  // A request of 5 splits as 2 above and 3 below. A request of -3 splits as -1 and -2, since the
  // division truncates toward zero.
  e->SendScintilla(Sci::SCI_SETEXTRAASCENT, extra / 2);
  e->SendScintilla(Sci::SCI_SETEXTRADESCENT, extra - extra / 2);
  return extra;
}

void SetSmoothing(QsciScintilla* e, int mode) {
  static constexpr int kQuality[] = {Sci::SC_EFF_QUALITY_NON_ANTIALIASED,
                                     Sci::SC_EFF_QUALITY_ANTIALIASED,
                                     Sci::SC_EFF_QUALITY_LCD_OPTIMIZED};
  // The range check keeps the index inside the three-entry table.
  e->SendScintilla(Sci::SCI_SETFONTQUALITY,
                   mode >= 0 && mode <= 2 ? kQuality[mode] : Sci::SC_EFF_QUALITY_DEFAULT);
}

}  // namespace tavrix::ui
