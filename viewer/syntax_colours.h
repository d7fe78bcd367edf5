// The viewer's colours: the highlighters' own colours, drawn as they are on a light
// background and made readable on whatever background the desktop's theme gives.
#pragma once
#include <vector>

#include "settings/colors.h"
#include "viewer/view_content.h"

namespace tavrix {

// One lexer style and the colour of its text on white.
struct StyleColour {
  int style = 0;
  Rgb colour;
};
// The styles each highlighter colours (the numbers are the editor's lexer styles).
std::vector<StyleColour> BuiltInStyleColours(Highlighter highlighter);

// What the theme hands the editor: its text area and its chrome.
struct ThemeColours {
  Rgb paper{255, 255, 255};
  Rgb text{0, 0, 0};
  Rgb marginPaper{240, 240, 240};
  Rgb marginText{0, 0, 0};
};

// Every colour the editor draws with, derived from the theme.
struct EditorColours {
  Rgb paper, text;              // the plain text reads well on the paper and the caret line
  Rgb caretLine;                // RGB(220,220,239) on a light paper, a shade of a dark one
  Rgb wordMark;                 // smart highlighting's box under the marked words
  Rgb marginPaper, marginText;  // the line-number gutter
};
EditorColours ColoursForTheme(const ThemeColours& theme);

// A highlighter's colour as drawn: kept where it reads well (at least 4.5:1) on the paper,
// otherwise moved just far enough toward white or black. (The caret line is a light tint
// on a light paper, as it always was, and a faint shade on a dark one.)
Rgb StyleColourOn(Rgb builtIn, const EditorColours& colours);

}  // namespace tavrix
