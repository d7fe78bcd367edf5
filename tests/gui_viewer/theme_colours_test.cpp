// The viewer's colours on a light and on a dark theme: every style each highlighter uses
// reads at 4.5:1 or better on its own background, the plain text on the caret line too.
#include <QPalette>

#include "settings/contrast.h"
#include "viewer_fixture.h"

namespace tavrix::ui::test {
namespace {

using Sci = QsciScintillaBase;

// Builds a palette from four theme colours. Highlight and HighlightedText are the same for every
// theme, so only base, text, window and window text differ between the cases below.
QPalette Theme(QColor base, QColor text, QColor window, QColor windowText) {
  QPalette p;
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, windowText);
  p.setColor(QPalette::Highlight, QColor(0, 120, 215));
  p.setColor(QPalette::HighlightedText, Qt::white);
  return p;
}

// Scintilla packs a colour into a long as 0xBBGGRR, and this unpacks it into red, green and blue.
// For example, 0x3C0000 gives {0, 0, 60}, which is the dark blue theme's base.
Rgb FromScintilla(long bgr) { return {int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff)}; }

TEST_F(ViewerTest, EveryStyleReadsWellOnALightAndADarkTheme) {
  const struct {
    const char* name;
    QPalette palette;
  } themes[] = {
      {"light", Theme(Qt::white, Qt::black, QColor(240, 240, 240), Qt::black)},
      {"dark", Theme(QColor(30, 30, 30), QColor(220, 220, 220), QColor(45, 45, 48), QColor(230, 230, 230))},
      {"dark blue", Theme(QColor(0, 0, 60), QColor(200, 200, 255), QColor(20, 20, 70), Qt::white)},
  };
  const ViewerContent contents[] = {
      ScriptContent("[Setup]\r\nAppName=x\r\n"),
      RegistryContent("[HKEY_CURRENT_USER\\Software]\r\n"),
      CodeContent("; listing\r\nproc Main\r\n", true),
      CodeContent("{ rebuilt }\r\nbegin\r\nend.\r\n", true),
      FileContent("readme.txt", "text"),
  };
  // Content is the outer loop and theme the inner one, so each text sees all three palettes in
  // turn: a change from light to dark is checked, not only a first setting.
  for (const auto& content : contents) {
    viewer_->ShowContent(content);
    // The theme changes while the text is shown, as the desktop's may.
    for (const auto& theme : themes) {
      viewer_->setPalette(theme.palette);
      SCOPED_TRACE(std::string(theme.name) + " / " + content.text);
      // The default style's background must equal the palette's Base exactly, not just contrast
      // with the text.
      const Rgb paper = FromScintilla(Send(Sci::SCI_STYLEGETBACK, Sci::STYLE_DEFAULT));
      EXPECT_EQ(paper, (Rgb{theme.palette.color(QPalette::Base).red(), theme.palette.color(QPalette::Base).green(),
                            theme.palette.color(QPalette::Base).blue()}));
      const Rgb text = FromScintilla(Send(Sci::SCI_STYLEGETFORE, Sci::STYLE_DEFAULT));
      // The caret line has its own background, so the default foreground is checked against that
      // as well.
      EXPECT_GE(ContrastRatio(text, FromScintilla(Send(Sci::SCI_GETCARETLINEBACK))), 4.5);
      // Every style number from 0 through STYLE_LINENUMBER is checked, STYLE_DEFAULT included,
      // whether or not the shown lexer uses it.
      for (int style = 0; style <= Sci::STYLE_LINENUMBER; ++style) {
        const Rgb fore = FromScintilla(Send(Sci::SCI_STYLEGETFORE, static_cast<unsigned long>(style)));
        const Rgb back = FromScintilla(Send(Sci::SCI_STYLEGETBACK, static_cast<unsigned long>(style)));
        EXPECT_GE(ContrastRatio(fore, back), 4.5) << "style " << style;
      }
    }
  }
}

// On a white base the script lexer's own colours already pass 4.5:1, so styles 2 and 4 and the
// caret line must keep their exact values.
TEST_F(ViewerTest, ColoursThatAlreadyReadWellOnWhiteAreKept) {
  viewer_->setPalette(Theme(Qt::white, Qt::black, QColor(240, 240, 240), Qt::black));
  viewer_->ShowContent(ScriptContent("[Setup]\r\n"));
  EXPECT_EQ(FromScintilla(Send(Sci::SCI_STYLEGETFORE, 2)), (Rgb{44, 105, 167}));  // keys
  EXPECT_EQ(FromScintilla(Send(Sci::SCI_STYLEGETFORE, 4)), (Rgb{120, 0, 240}));   // sections
  EXPECT_EQ(FromScintilla(Send(Sci::SCI_GETCARETLINEBACK)), (Rgb{220, 220, 239}));
}

}  // namespace
}  // namespace tavrix::ui::test
