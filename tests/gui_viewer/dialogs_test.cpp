/*
 * Tests the viewer's search dialog, font dialog and strings list through ViewerTest's viewer_.
 * Replacing viewer_ with MakeViewer checks that what a dialog stored in settings is read back.
 * Caret, selection and line heights are read from the Scintilla editor through Send with SCI_
 * messages, and widgets are found by their object names. SearchTest adds FindNext, which searches
 * for "abc" and returns the selection it leaves, as start and end offsets.
 */
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeView>

#include "viewer/ui/font_dialog.h"
#include "viewer/ui/search_dialog.h"
#include "viewer/ui/strings_list_window.h"
#include "settings/contrast.h"
#include "support/dark_palette.h"
#include "viewer_fixture.h"

namespace tavrix::ui::test {
namespace {

using tavrix::test::DarkPaletteScope;

using Sci = QsciScintillaBase;

class SearchTest : public ViewerTest {
 protected:
  SearchDialog* Dialog() const { return viewer_->Search(); }
  template <typename W>
  W* Child(const char* name) const { return Dialog()->findChild<W*>(name); }
  // Offsets count bytes, so each "\r\n" adds two.
  std::pair<long, long> FindNext() {
    Dialog()->FindNext("abc");
    return {SelectionStart(), SelectionEnd()};
  }
};

TEST_F(SearchTest, ForwardBackwardAndWrapAround) {
  // "abc x\r\n" is 7 bytes long, so the matches lie at 0, 7 and 13.
  viewer_->ShowContent(FileContent("a.txt", "abc x\r\nabc y abc"));
  using P = std::pair<long, long>;
  EXPECT_EQ(FindNext(), P(0, 3));
  EXPECT_EQ(FindNext(), P(7, 10));
  EXPECT_EQ(FindNext(), P(13, 16));
  // With wrap on, a failed search moves the caret to the top, so the next search finds the first
  // match again.
  FindNext();  // none left: the caret goes to the top
  EXPECT_EQ(Send(Sci::SCI_GETCURRENTPOS), 0);
  EXPECT_EQ(FindNext(), P(0, 3));

  // RadioButton1 searches backward; the caret goes to the end first so the last match is found
  // first.
  Child<QRadioButton>("RadioButton1")->click();  // backward
  Send(Sci::SCI_DOCUMENTEND);
  EXPECT_EQ(FindNext(), P(13, 16));
  EXPECT_EQ(FindNext(), P(7, 10));
  EXPECT_EQ(FindNext(), P(0, 3));
  FindNext();  // none left: the caret goes to the end
  EXPECT_EQ(Send(Sci::SCI_GETCURRENTPOS), Send(Sci::SCI_GETLENGTH));

  // CheckBox3 is wrap: without it a failed search leaves the caret where it was.
  Child<QCheckBox>("CheckBox3")->setChecked(false);  // no wrap: the caret stays
  Send(Sci::SCI_GOTOPOS, 2);
  FindNext();
  EXPECT_EQ(Send(Sci::SCI_GETCURRENTPOS), 2);
}

TEST_F(SearchTest, MatchCaseAndWholeWordNarrowTheSearch) {
  viewer_->ShowContent(FileContent("a.txt", "xabc ABC abc"));
  // In "xabc ABC abc", CheckBox2 skips the "abc" inside "xabc" at 1 and finds "ABC" at 5 in spite
  // of its case. Adding CheckBox1 then skips "ABC" as well, leaving 9.
  Child<QCheckBox>("CheckBox2")->setChecked(true);
  EXPECT_EQ(FindNext(), (std::pair<long, long>(5, 8)));
  Child<QCheckBox>("CheckBox1")->setChecked(true);
  EXPECT_EQ(FindNext(), (std::pair<long, long>(9, 12)));
}

TEST_F(SearchTest, CountShowsTheNumberAndTurnsBlueWhenStale) {
  // Ignoring case, "abc" occurs five times: twice on line one, twice in "abcabc" and once in
  // "Abc".
  viewer_->ShowContent(FileContent("a.txt", "abc abc\r\nabcabc Abc"));
  auto* box = Child<QComboBox>("ComboBox1");
  auto* label = Child<QLabel>("Label3");
  box->setEditText("abc");
  // Clicking Label3 runs the count. Editing the search text afterwards turns the label blue to
  // mark the count as stale, and an empty text resets it to "(count)".
  QTest::mouseClick(label, Qt::LeftButton);
  EXPECT_EQ(label->text(), "(Found: 5)");
  EXPECT_NE(label->palette().color(QPalette::WindowText), QColor(Qt::blue));
  box->lineEdit()->end(false);
  QTest::keyClick(box->lineEdit(), Qt::Key_X);
  EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::blue));
  box->setEditText("");
  QTest::mouseClick(label, Qt::LeftButton);
  EXPECT_EQ(label->text(), "(count)");
}

// On a dark theme the stale count's blue turns light enough to read.
TEST_F(SearchTest, StaleCountReadsOnADarkPalette) {
  const DarkPaletteScope dark;
  viewer_->ShowContent(FileContent("a.txt", "abc abc"));
  auto* box = Child<QComboBox>("ComboBox1");
  auto* label = Child<QLabel>("Label3");
  box->setEditText("abc");
  QTest::mouseClick(label, Qt::LeftButton);
  box->lineEdit()->end(false);
  QTest::keyClick(box->lineEdit(), Qt::Key_X);
  // The contrast is taken against the dialog's own window colour, the background the label is
  // drawn on.
  const QColor text = label->palette().color(QPalette::WindowText), window = Dialog()->palette().color(QPalette::Window);
  EXPECT_NE(text, label->palette().color(QPalette::Window)) << "the label must still differ";
  EXPECT_GE(ContrastRatio({text.red(), text.green(), text.blue()}, {window.red(), window.green(), window.blue()}),
            kReadableContrast);
  EXPECT_GT(text.blue(), text.red()) << "still a blue";
}

TEST_F(SearchTest, FindNextCommandTakesTheSelectionAndHistoryIsKept) {
  viewer_->ShowContent(FileContent("a.txt", "one two one two"));
  Editor()->setSelection(0, 4, 0, 7);
  Action("Findnext1")->trigger();
  EXPECT_EQ(Dialog()->SearchText(), "two");
  EXPECT_EQ(SelectionStart(), 12);

  auto* box = Child<QComboBox>("ComboBox1");
  auto* button = Child<QPushButton>("Button1");
  // Thirteen entries go in, but the history keeps 12, newest first, so text1 is dropped. "TEXT13"
  // differs from the top entry only in case, adds nothing, and leaves "text13" as it was.
  for (int i = 1; i <= 13; ++i) {
    box->setEditText(QString("text%1").arg(i));
    button->click();
  }
  box->setEditText("TEXT13");
  button->click();
  ASSERT_EQ(box->count(), 12);
  EXPECT_EQ(box->itemText(0), "text13");
  EXPECT_EQ(box->itemText(11), "text2");

  // Closing stores the history, so the new viewer's dialog starts from it.
  Dialog()->close();  // the history is stored, and read by the next dialog
  viewer_ = MakeViewer();
  EXPECT_EQ(viewer_->Search()->History().front(), "text13");
  EXPECT_EQ(viewer_->Search()->History().size(), 12u);
}

TEST_F(ViewerTest, FontDialogAppliesAtOnceAndIsRememberedAtClose) {
  FontDialog* dialog = viewer_->Fonts();
  dialog->FillLists();
  auto* faces = dialog->findChild<QComboBox*>("ComboBox1");
  auto* sizes = dialog->findChild<QComboBox*>("ComboBox2");
  auto* spacing = dialog->findChild<QSpinBox*>("SpinEdit1");
  // The face list must hold fixed-pitch faces only, so a proportional face such as DejaVu Sans is
  // absent.
  for (int i = 0; i < faces->count(); ++i)
    EXPECT_TRUE(QFontDatabase::isFixedPitch(faces->itemText(i))) << faces->itemText(i).toStdString();
  EXPECT_EQ(faces->findText("DejaVu Sans", Qt::MatchFixedString), -1);

  // The extra line spacing is shared between extra ascent and descent, so their sum is the spin
  // value.
  spacing->stepBy(4);  // -1 + 4
  EXPECT_EQ(Send(Sci::SCI_GETEXTRAASCENT) + Send(Sci::SCI_GETEXTRADESCENT), 3);
  // RadioButton2 is antialiased quality, stored as smoothing 1.
  dialog->findChild<QRadioButton*>("RadioButton2")->click();
  EXPECT_EQ(Send(Sci::SCI_GETFONTQUALITY), Sci::SC_EFF_QUALITY_ANTIALIASED);
  if (faces->count() > 0) {
    faces->setCurrentIndex(faces->count() - 1);
    const int last = sizes->count() - 1;
    sizes->setCurrentIndex(last);
    EXPECT_EQ(viewer_->CurrentFont().name, faces->currentText().toStdString());
    EXPECT_EQ(viewer_->CurrentFont().size, sizes->itemText(last).toInt());
  }
  const ViewerFontSettings chosen = viewer_->CurrentFont();
  // done(0) stores the choices; the rebuilt viewer must read back the same face, size, spacing 3
  // and smoothing 1.
  dialog->done(0);

  viewer_ = MakeViewer();
  EXPECT_EQ(viewer_->CurrentFont().name, chosen.name);
  EXPECT_EQ(viewer_->CurrentFont().size, chosen.size);
  EXPECT_EQ(viewer_->CurrentFont().lineSpacing, 3);
  EXPECT_EQ(viewer_->CurrentFont().smoothing, 1);
  EXPECT_EQ(Send(Sci::SCI_GETEXTRAASCENT) + Send(Sci::SCI_GETEXTRADESCENT), 3);
}

TEST_F(ViewerTest, LineSpacingKeepsEveryLineAtLeastOnePixelHigh) {
  // A stored spacing of -20 stays in the spin box, while the line height used is bounded so that
  // it never drops below 1 pixel.
  settings_->WriteSetting("Options", "ViewerLineSpacing", "-20");
  viewer_ = MakeViewer();
  EXPECT_GE(Send(Sci::SCI_TEXTHEIGHT, 0), 1);  // the stored value, bounded
  auto* spacing = viewer_->Fonts()->findChild<QSpinBox*>("SpinEdit1");
  EXPECT_EQ(spacing->value(), -20);
  spacing->stepBy(-40);
  EXPECT_GE(Send(Sci::SCI_TEXTHEIGHT, 0), 1);
  spacing->setValue(0);
  const long natural = Send(Sci::SCI_TEXTHEIGHT, 0);
  // With a natural height of 15, spacing -14 gives exactly 1 pixel and spacing 2 gives 17.
  spacing->setValue(1 - static_cast<int>(natural));  // the least that still shows a pixel
  EXPECT_EQ(Send(Sci::SCI_TEXTHEIGHT, 0), 1);
  spacing->setValue(2);
  EXPECT_EQ(Send(Sci::SCI_TEXTHEIGHT, 0), natural + 2);
}

TEST_F(ViewerTest, FontDefaultsNeedCourierNew) {
  FontDialog* dialog = viewer_->Fonts();
  dialog->FillLists();
  auto* faces = dialog->findChild<QComboBox*>("ComboBox1");
  auto* spacing = dialog->findChild<QSpinBox*>("SpinEdit1");
  spacing->stepBy(2);
  // Button1 restores the defaults only when Courier New is among the faces. Otherwise message
  // Msg66 is shown and the spacing stays at -1 + 2 = 1. The defaults are spacing -1 and size 8.
  dialog->findChild<QPushButton*>("Button1")->click();
  if (faces->findText("Courier New", Qt::MatchFixedString) < 0) {
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, texts_.Get("Msg66"));
    EXPECT_EQ(spacing->value(), 1);  // nothing changed
  } else {
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_EQ(spacing->value(), -1);
    EXPECT_EQ(viewer_->CurrentFont().size, 8);
  }
}

TEST_F(ViewerTest, StringsListFillsCopiesSortsAndJumps) {
  std::string listing = "proc Main\r\n";
  // Each push line also holds ['x'], yet 11 lines plus '' and 'B' give 13 rows, so only a line's
  // first literal becomes a row. i % 10 makes the literals s1..s9, s0, s1.
  for (int i = 1; i <= 11; ++i) listing += "  push ['s" + std::to_string(i % 10) + "'] ['x']\r\n";
  listing += "  push ['']\r\n  call Other\r\n  push ['B']\r\n";
  viewer_->ShowContent(CodeContent(listing, true));
  StringsListWindow* strings = viewer_->Strings();
  strings->Fill();
  EXPECT_EQ(strings->FoundText(), "Found: 13");
  const auto& rows = strings->Model()->Rows();
  EXPECT_EQ(rows[0].line, 1);
  EXPECT_EQ(rows[0].literal, "'s1'");

  strings->CopyAll();
  EXPECT_TRUE(QApplication::clipboard()->text().startsWith("s1\r\ns2\r\n"));
  // CopyAll drops the quotes, ends each literal with "\r\n" and leaves out the empty literal, so
  // the last s1 is followed directly by B.
  EXPECT_TRUE(QApplication::clipboard()->text().endsWith("s1\r\nB\r\n"));

  strings->HeaderClicked(0);
  strings->HeaderClicked(0);  // reversed
  EXPECT_EQ(rows[0].literal, "'B'");
  EXPECT_EQ(rows[0].line, 14);
  strings->HeaderClicked(1);
  EXPECT_EQ(rows[0].literal, "''");
  EXPECT_EQ(rows[1].literal, "'B'");

  strings->List()->setCurrentIndex(strings->Model()->index(0, 0));
  // Row 0 is the empty literal, so the clipboard keeps what CopyAll put there.
  strings->CopySelected();  // the empty literal is never copied
  EXPECT_TRUE(QApplication::clipboard()->text().startsWith("s1"));
  strings->List()->setCurrentIndex(strings->Model()->index(1, 0));
  strings->CopySelected();
  EXPECT_EQ(QApplication::clipboard()->text(), "B");

  strings->JumpToRow(1);
  int line = 0, index = 0;
  Editor()->getCursorPosition(&line, &index);
  EXPECT_EQ(line, 14);
  EXPECT_EQ(index, 0);
}

TEST_F(ViewerTest, StringsListOpensModallyAndKeepsItsListUntilRefresh) {
  viewer_->ShowContent(CodeContent("push ['a']\r\n", true));
  // The callback runs while the strings list is open modally, here opened by StringsList1 on the
  // next line.
  WhenModal<StringsListWindow>([](StringsListWindow* w) {
    EXPECT_EQ(w->FoundText(), "Found: 1");
    w->resize(400, 300);
    w->close();
  });
  Action("StringsList1")->trigger();
  viewer_->ShowContent(CodeContent("push ['a']\r\npush ['b']\r\n", true));
  WhenModal<StringsListWindow>([](StringsListWindow* w) {
    EXPECT_EQ(w->FoundText(), "Found: 1");  // unchanged until Refresh
    w->findChild<QAction*>("Refresh1")->trigger();
    EXPECT_EQ(w->FoundText(), "Found: 2");
    w->close();
  });
  Action("StringsList1")->trigger();
  // The size set inside the window is stored when it closes.
  EXPECT_EQ(LoadStringsListSize(*settings_).width, 400);
}

}  // namespace
}  // namespace tavrix::ui::test
