#include "viewer/syntax_colours.h"

#include "settings/contrast.h"

namespace tavrix {

namespace {

constexpr Rgb kKey{44, 105, 167};
constexpr Rgb kString{44, 105, 167};
constexpr Rgb kComment{0, 128, 0};
constexpr Rgb kGrey{128, 128, 128};
constexpr Rgb kNumber{255, 100, 26};
constexpr Rgb kSection{120, 0, 240};

// Light papers keep the caret line and marking colours the viewer has always drawn.
constexpr Rgb kLightCaretLine{220, 220, 239};
constexpr Rgb kLightWordMark{155, 255, 155};

}  // namespace

std::vector<StyleColour> BuiltInStyleColours(Highlighter highlighter) {
  switch (highlighter) {
    case Highlighter::InnoScript:
      return {{1, kComment},
              {2, kKey},
              {3, {255, 128, 0}},  // parameter
              {4, kSection},
              {5, {128, 0, 128}},  // preprocessor
              {6, {160, 32, 32}},  // inline constant
              {7, kComment},       // Pascal comment
              {8, {0, 0, 200}},    // Pascal keyword
              {10, kString},
              {11, kString}};
    case Highlighter::Assembler:
      return {{1, kGrey},         // comment
              {2, kNumber},
              {3, kString},
              {12, kString},      // character
              {6, {0, 0, 255}},   // instruction
              {9, {0, 0, 255}}};  // directive
    case Highlighter::Pascal:  // the rebuilt [Code] source
      return {{2, kGrey},  // comments of three kinds
              {3, kGrey},
              {4, kGrey},
              {7, kNumber},
              {8, kNumber},       // hexadecimal number
              {9, {0, 0, 200}},   // keyword
              {10, kString},
              {11, kString},      // string left open at the line's end
              {12, kString}};     // #13 and its kind
    case Highlighter::Ini:
      return {{1, kComment},
              {2, kSection},
              {3, {255, 0, 0}},  // "=" and other symbols
              {5, kKey}};
    case Highlighter::None:
      break;
  }
  return {};
}

EditorColours ColoursForTheme(const ThemeColours& theme) {
  EditorColours c;
  c.paper = theme.paper;
  const bool dark = IsDark(theme.paper);
  c.caretLine = dark ? Blend(theme.paper, kLightCaretLine, 0.15) : kLightCaretLine;
  // A paper near the middle could be pushed to the other side: then no shade at all.
  if (IsDark(c.caretLine) != dark) c.caretLine = theme.paper;
  c.wordMark = dark ? Blend(theme.paper, Rgb{0, 200, 0}, 0.3) : kLightWordMark;
  c.text = ReadableOn(ReadableOn(theme.text, c.paper), c.caretLine);
  c.marginPaper = theme.marginPaper;
  c.marginText = ReadableOn(theme.marginText, theme.marginPaper);
  return c;
}

Rgb StyleColourOn(Rgb builtIn, const EditorColours& colours) { return ReadableOn(builtIn, colours.paper); }

}  // namespace tavrix
