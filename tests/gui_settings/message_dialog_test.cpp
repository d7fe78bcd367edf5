/*
 * Tests MessageDialog's layout, keys and results, and QtMessagePort's modal run of it. Each test
 * builds a MessageRequest through Request, changes the fields it needs, and reads the parts
 * through Band, Header, Message, Buttons and Choice. Geometry is compared with fixed pixel values:
 * a 220-pixel minimum width, a 44-pixel band holding 23-pixel buttons, and a 450-pixel wrap width.
 * Results are read from QDialog::result, which holds a MsgResult value or, when choices are shown,
 * the number of the chosen choice.
 */
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "settings/contrast.h"
#include "settings/ui/message_dialog.h"
#include "support/dark_palette.h"

namespace tavrix::ui {
namespace {

// Kind is always Information here; tests that need another kind, choices or an owner change the
// returned request.
MessageRequest Request(std::string text, unsigned buttons, std::vector<std::string> captions = {}) {
  MessageRequest r;
  r.text = std::move(text);
  r.kind = MsgKind::Information;
  r.buttons = buttons;
  r.captions = std::move(captions);
  return r;
}

class MessageDialogTest : public testing::Test {
 protected:
  LanguageTexts texts_;
};

TEST_F(MessageDialogTest, ShortLineGivesTheMinimumWidthWithTheButtonCentredInTheBand) {
  MessageDialog dialog(Request("Done.", MsgButton::Ok, {"OK"}), texts_, nullptr);
  EXPECT_EQ(dialog.width(), 220);
  EXPECT_EQ(dialog.windowTitle(), "Tavrix v0.9.2");
  QWidget* band = dialog.Band();
  EXPECT_EQ(band->height(), 44);
  EXPECT_NE(band->palette().color(QPalette::Window), QColor(Qt::white));
  EXPECT_EQ(dialog.palette().color(QPalette::Window), QColor(Qt::white));
  // The band's last row plus one equals the dialog's height, so the band runs down to the dialog's
  // bottom edge.
  EXPECT_EQ(band->geometry().bottom() + 1, dialog.height());
  ASSERT_EQ(dialog.Buttons().size(), 1u);
  QPushButton* ok = dialog.Buttons()[0];
  EXPECT_EQ(ok->height(), 23);
  // Integer centring in the 220 width: a 75-pixel button would start at 110 - 37 = 73.
  EXPECT_EQ(ok->x(), 220 / 2 - ok->width() / 2);
  // Band top plus 22 minus 11 (23 / 2 in integer division), so the button sits 11 pixels below the
  // band's top.
  EXPECT_EQ(ok->y(), band->y() + 44 / 2 - 23 / 2);
  EXPECT_GT(band->y(), dialog.Message()->geometry().bottom());
}

TEST_F(MessageDialogTest, HeaderNamesTheKindInItsOwnFontAndColour) {
  MessageRequest request = Request("x", MsgButton::Ok);
  request.kind = MsgKind::UnpackerError;
  MessageDialog dialog(request, texts_, nullptr);
  QLabel* header = dialog.Header();
  // The header text comes from the kind, not from the message "x".
  EXPECT_EQ(header->text(), "InnoUnp error");
  EXPECT_EQ(header->font().pointSize(), 11);
  EXPECT_EQ(header->palette().color(QPalette::WindowText), QColor(37, 87, 137));
  EXPECT_EQ(header->y(), 10);
  EXPECT_EQ(header->x(), dialog.Message()->x());
  // The message starts 6 pixels below the header's last row.
  EXPECT_EQ(dialog.Message()->y(), header->geometry().bottom() + 1 + 6);
}

// The dialog's face is white on every theme: on a dark one its message and choices read
// dark on it, not in the theme's light text.
TEST_F(MessageDialogTest, MessageReadsOnTheWhiteFaceUnderADarkPalette) {
  const test::DarkPaletteScope dark;
  MessageRequest request = Request("Done.", MsgButton::Ok, {"OK"});
  request.showChoices = true;
  MessageDialog dialog(request, texts_, nullptr);
  const QColor text = dialog.Message()->palette().color(QPalette::WindowText);
  EXPECT_GE(ContrastRatio({text.red(), text.green(), text.blue()}, {255, 255, 255}), kReadableContrast);
  for (QRadioButton* choice : dialog.findChildren<QRadioButton*>()) {
    const QColor c = choice->palette().color(QPalette::WindowText);
    EXPECT_GE(ContrastRatio({c.red(), c.green(), c.blue()}, {255, 255, 255}), kReadableContrast);
  }
}

TEST_F(MessageDialogTest, LongLineWrapsAt450Pixels) {
  // The probe dialog only supplies the message label's font, so the test line can be measured in
  // that font before the real dialog is built.
  MessageDialog probe(Request("w", MsgButton::Ok), texts_, nullptr);
  const QFontMetrics metrics(probe.Message()->font());
  QString line;
  while (metrics.horizontalAdvance(line) < 600) line += "word ";
  line = line.trimmed();

  MessageDialog dialog(Request(line.toStdString(), MsgButton::Ok, {"OK"}), texts_, nullptr);
  QLabel* message = dialog.Message();
  // A 450-pixel label plus 30 pixels to its right: the dialog is the label's x plus 480 wide.
  EXPECT_EQ(dialog.width(), message->x() + 480);
  EXPECT_EQ(message->width(), 450);
  EXPECT_TRUE(message->wordWrap());
  // A single line cannot exceed one and a half line heights, so passing this proves the text
  // wrapped.
  EXPECT_GT(message->height(), metrics.height() + metrics.height() / 2);  // more than one line
  EXPECT_GT(dialog.Band()->y(), message->geometry().bottom());
}

TEST_F(MessageDialogTest, BackslashNFromALanguageTextSplitsTheLine) {
  // The stored text holds a literal backslash followed by n (written "\\n" in C++); the dialog
  // turns it into a real line break.
  texts_.Set("Msg17", "Extraction\\nfinished");
  MessageDialog dialog(Request(texts_.Get("Msg17"), MsgButton::Ok), texts_, nullptr);
  EXPECT_EQ(dialog.Message()->text(), "Extraction\nfinished");
}

TEST_F(MessageDialogTest, CaptionsRelabelButtonsButKeepTheirResults) {
  MessageDialog dialog(Request("failed", MsgButton::Ok | MsgButton::Abort, {"OK", "Log"}), texts_,
                       nullptr);
  ASSERT_EQ(dialog.Buttons().size(), 2u);
  EXPECT_EQ(dialog.Buttons()[0]->text(), "OK");
  EXPECT_EQ(dialog.Buttons()[1]->text(), "Log");
  // Captions are given in button order, Ok then Abort, and the buttons sit 4 pixels apart.
  // Clicking the one captioned "Log" still returns Abort.
  EXPECT_EQ(dialog.Buttons()[1]->x(), dialog.Buttons()[0]->geometry().right() + 1 + 4);
  QTest::mouseClick(dialog.Buttons()[1], Qt::LeftButton);
  EXPECT_EQ(dialog.result(), MsgResult::Abort);
}

TEST_F(MessageDialogTest, WideCaptionWidensItsButton) {
  const std::string caption = "A much longer caption than usual";
  MessageDialog dialog(Request("?", MsgButton::Yes | MsgButton::No, {caption}), texts_, nullptr);
  const QFontMetrics metrics(dialog.font());
  // A caption wider than the default makes its button the text's advance plus 8. The second button
  // has no caption in the list and keeps 75.
  EXPECT_EQ(dialog.Buttons()[0]->width(), metrics.horizontalAdvance(QString::fromStdString(caption)) + 8);
  EXPECT_EQ(dialog.Buttons()[1]->width(), 75);
}

struct KeyCase {
  unsigned buttons;
  Qt::Key key;
  int expected;
};
class DialogKeys : public MessageDialogTest, public testing::WithParamInterface<KeyCase> {};
// Escape gives No for Yes|No, Ok when Ok stands alone, and Cancel when a Cancel button exists.
// Return gives the set's first button, Yes or Retry.
TEST_P(DialogKeys, PressTheDefaultOrCancelButton) {
  MessageDialog dialog(Request("?", GetParam().buttons), texts_, nullptr);
  dialog.show();
  QTest::keyClick(&dialog, GetParam().key);
  EXPECT_EQ(dialog.result(), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(
    Keys, DialogKeys,
    testing::Values(KeyCase{MsgButton::Yes | MsgButton::No, Qt::Key_Escape, MsgResult::No},
                    KeyCase{MsgButton::Ok, Qt::Key_Escape, MsgResult::Ok},
                    KeyCase{MsgButton::Ok | MsgButton::Cancel, Qt::Key_Escape, MsgResult::Cancel},
                    KeyCase{MsgButton::Yes | MsgButton::No, Qt::Key_Return, MsgResult::Yes},
                    KeyCase{MsgButton::Retry | MsgButton::Cancel, Qt::Key_Return, MsgResult::Retry}));

// Neither Abort nor Ignore counts as a cancel answer, so Escape leaves the dialog open.
TEST_F(MessageDialogTest, EscWithoutCancelButtonDoesNothing) {
  MessageDialog dialog(Request("?", MsgButton::Abort | MsgButton::Ignore), texts_, nullptr);
  dialog.show();
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_TRUE(dialog.isVisible());
}

struct CloseCase {
  unsigned buttons;
  int expected;
};
class CloseBox : public MessageDialogTest, public testing::WithParamInterface<CloseCase> {};
// The close box answers No even when Ok stands alone, unlike Escape, which gives Ok; a Cancel
// button makes the answer Cancel.
TEST_P(CloseBox, AnswersCancelOrNo) {
  MessageDialog dialog(Request("?", GetParam().buttons), texts_, nullptr);
  dialog.show();
  dialog.close();
  EXPECT_EQ(dialog.result(), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Sets, CloseBox,
                         testing::Values(CloseCase{MsgButton::Yes | MsgButton::No, MsgResult::No},
                                         CloseCase{MsgButton::Ok, MsgResult::No},
                                         CloseCase{MsgButton::Ok | MsgButton::Cancel, MsgResult::Cancel}));

TEST_F(MessageDialogTest, ChoicesDecideTheResultWhateverButtonCloses) {
  // The choices are radio buttons numbered from 1; Choice(4) must exist, so at least four are
  // shown.
  MessageRequest request = Request("Extraction finished.\n" + texts_.Get("MsgDlgActn"), MsgButton::Ok);
  request.showChoices = true;
  request.defaultChoice = 2;
  MessageDialog dialog(request, texts_, nullptr);
  ASSERT_NE(dialog.Choice(4), nullptr);
  EXPECT_TRUE(dialog.Choice(2)->isChecked());
  // Showing choices raises the width to at least 285.
  EXPECT_GE(dialog.width(), 285);
  // Choices are indented 7 pixels from the message; the first sits 5 pixels below it and each next
  // one 1 pixel below the one before.
  EXPECT_EQ(dialog.Choice(1)->x(), dialog.Message()->x() + 7);
  EXPECT_EQ(dialog.Choice(1)->y(), dialog.Message()->geometry().bottom() + 1 + 5);
  EXPECT_EQ(dialog.Choice(2)->y(), dialog.Choice(1)->geometry().bottom() + 1 + 1);
  EXPECT_GT(dialog.Band()->y(), dialog.Choice(4)->geometry().bottom());
  QTest::mouseClick(dialog.Buttons()[0], Qt::LeftButton);
  // Clicking OK returns the checked choice, 2, not MsgResult::Ok.
  EXPECT_EQ(dialog.result(), 2);

  // With defaultChoice 0, closing the dialog returns 4.
  request.defaultChoice = 0;
  MessageDialog none(request, texts_, nullptr);
  none.show();
  none.close();
  EXPECT_EQ(none.result(), 4);
}

// The shown window elsewhere does not count as an owner: the dialog centres on the primary
// screen's whole geometry.
TEST_F(MessageDialogTest, WithoutOwnerTheDialogSitsInTheMiddleOfTheScreen) {
  QWidget elsewhere;
  elsewhere.setGeometry(0, 0, 200, 100);
  elsewhere.show();
  MessageDialog dialog(Request("x", MsgButton::Ok), texts_, nullptr);
  const QRect screen = QApplication::primaryScreen()->geometry();
  EXPECT_EQ(dialog.x(), screen.width() / 2 - dialog.width() / 2);
  EXPECT_EQ(dialog.y(), screen.height() / 2 - dialog.height() / 2);
}

// The port runs the dialog modally; a timer answers it the way a user would.
TEST_F(MessageDialogTest, PortRunsTheDialogOverItsOwnerAndReturnsItsResult) {
  QWidget owner;
  // MsgDlg finds its owner through the object name given in request.owner.
  owner.setObjectName("TForm1");
  owner.setGeometry(100, 100, 400, 300);
  owner.show();
  QtMessagePort port(texts_);
  QPoint placed;
  // A zero-delay timer fires inside MsgDlg's modal loop. It records where the dialog was put, then
  // presses Escape, which for Yes|No answers No.
  QTimer::singleShot(0, [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      placed = modal->pos();
      QTest::keyClick(modal, Qt::Key_Escape);
    }
  });
  // Should the first timer miss the dialog, this one still ends it instead of hanging.
  QTimer::singleShot(5000, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  MessageRequest request = Request("Continue?", MsgButton::Yes | MsgButton::No, {"Yes", "No"});
  request.owner = "TForm1";
  EXPECT_EQ(port.MsgDlg(request), MsgResult::No);
  const QRect area = owner.screen()->availableGeometry();
  const QRect frame = owner.frameGeometry();
  // The area.left terms cancel, leaving the owner frame's centre minus half of 220. A frame at x
  // 100 and 400 wide gives 100 + 200 - 110 = 190.
  EXPECT_EQ(placed.x(), area.left() + frame.left() - area.left() + frame.width() / 2 - 220 / 2);
}

}  // namespace
}  // namespace tavrix::ui
