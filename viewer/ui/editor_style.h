// Colouring, font and spacing of the viewer's editor.
#pragma once
#include "viewer/syntax_colours.h"
#include "viewer/view_content.h"
#include "viewer/viewer_settings.h"

class QsciScintilla;
class QWidget;

namespace tavrix::ui {

// The indicator that smart highlighting paints its words with.
constexpr int kWordMarkIndicator = 8;

// Sets the lexer for the highlighter and every style from the font: the default style's
// font and the theme's text and paper first, then all styles cleared to it, then the
// lexer's colours made readable on that paper; the gutter, caret, caret line, selection
// and word marking take the theme's colours too. Run again when the palette changes.
void StyleEditor(QsciScintilla* editor, Highlighter highlighter, const ViewerFontSettings& font);
// The editor's palette as the colours are derived from it.
ThemeColours ThemeOf(const QWidget& editor);
// The extra space between lines: half above, the rest below; bounded so that a line stays
// at least one pixel high (and at most 1000 pixels above its font's height). Returns the
// extra pixels applied.
int SetLineSpacing(QsciScintilla* editor, int extraPixels);
// 0 none, 1 anti-aliased, 2 sub-pixel; other values leave the system's default.
void SetSmoothing(QsciScintilla* editor, int mode);

}  // namespace tavrix::ui
