/*
 * Drives one ViewerWindow through its fixture and checks what each content kind makes of the
 * editor: lexer, caption, tag, menus and status panels. Tests act through the window's named
 * QActions and raw Scintilla messages. They then read back panels, options, editor state or files
 * written into the fixture's folder. File dialogs are answered by a WhenModal callback that is set
 * up before the action that opens them.
 */
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QComboBox>

#include "viewer_fixture.h"

namespace tavrix::ui::test {
namespace {

using Sci = QsciScintillaBase;

// SCI_COLOURISE from 0 to -1 styles the whole text at once. Without it, GETSTYLEAT could read text
// the lexer has not reached yet.
int StyleAt(QsciScintilla* editor, long pos) {
  editor->SendScintilla(Sci::SCI_COLOURISE, 0ul, -1L);
  return static_cast<int>(editor->SendScintilla(Sci::SCI_GETSTYLEAT, pos));
}

// styleAtStart is the style of the first character. For example, the same "[Run]" text gets style
// 4 as an .iss file and 0 as readme.txt, so the file name decides the lexer. Code content gets 1
// with a listing and 2 without one.
TEST_F(ViewerTest, EachKindShowsItsColouringCaptionAndMenus) {
  const struct {
    ViewerContent content;
    int tag;
    const char* caption;
    int styleAtStart;  // section, comment...: the lexer is the kind's own
    bool jump, strings;
  } cases[] = {
      {ScriptContent("[Setup]\r\nAppName=x\r\n[Files]\r\n"), 4, "File: install_script.iss", 4, true, false},
      {RegistryContent("[HKEY_CURRENT_USER\\Software]\r\n\"a\"=\"b\"\r\n"), 1, "Section: [Registry]", 2, false, false},
      {IniContent("[{app}\\a.ini]\r\nk=v\r\n"), 2, "Section: [INI]", 2, false, false},
      {CodeContent("; types\r\nproc InitializeSetup\r\n", true), 3, "Section: [Code]", 1, false, true},
      {CodeContent("[Code] section not found.", false), 3, "Section: [Code]", 2, false, false},
      {FileContent("{app}\\x.iss", "[Run]\r\n"), 5, "File: {app}\\x.iss", 4, true, false},
      {FileContent("readme.txt", "[Run]\r\n"), 5, "File: readme.txt", 0, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    viewer_->ShowContent(c.content);
    EXPECT_TRUE(viewer_->isVisible());
    EXPECT_EQ(viewer_->property("tag").toInt(), c.tag);
    EXPECT_EQ(Editor()->text().toStdString(), c.content.text);
    EXPECT_EQ(Panel(ViewerStatusBar::kCaptionPanel), c.caption);
    EXPECT_EQ(StyleAt(Editor(), 0), c.styleAtStart);
    EXPECT_EQ(viewer_->findChild<QMenu*>("Jump1")->menuAction()->isVisible(), c.jump);
    EXPECT_EQ(Action("StringsList1")->isVisible(), c.strings);
  }
}

TEST_F(ViewerTest, StatusPanelsFollowCaretSelectionAndText) {
  viewer_->ShowContent(FileContent("a.txt", std::string(999, 'x')));
  EXPECT_EQ(Panel(2), "Lines: 1");
  EXPECT_EQ(Panel(3), "Length: 999");
  viewer_->ShowContent(FileContent("a.txt", std::string(999, 'x') + "\n"));
  EXPECT_EQ(Panel(2), "Lines: 2");
  EXPECT_EQ(Panel(3), "Length: 1 K");
  EXPECT_EQ(viewer_->StatusPanels()->Hint(3), "1000");
  Editor()->setSelection(0, 2, 0, 7);
  QApplication::processEvents();
  EXPECT_EQ(Panel(0), "Line: 1");
  EXPECT_EQ(Panel(1), "Column: 8");
  EXPECT_EQ(Panel(4), "Selected: 5");
  EXPECT_EQ(Panel(6), "Insert");
  Editor()->setOverwriteMode(true);
  // Overwrite mode is set directly, and only a key release is sent. The panel must follow on that
  // release.
  QTest::keyRelease(Editor(), Qt::Key_Insert);
  EXPECT_EQ(Panel(6), "Overwrite");
}

TEST_F(ViewerTest, JumpMenuListsHeadersAndJumpsOrReportsAMissingOne) {
  std::string script = "; x\r\n[Setup]\r\nA=1\r\n[Files] ; note: x\r\n  [Code]\r\nbegin\r\n";
  for (int i = 0; i < 200; ++i) script += "end;\r\n";  // room to scroll the header to the top
  viewer_->ShowContent(ScriptContent(script));
  QMenu* jump = viewer_->findChild<QMenu*>("Jump1");
  emit jump->aboutToShow();
  const auto items = jump->actions();
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[0]->text(), "[Setup]");
  EXPECT_TRUE(items[1]->objectName().startsWith("jump_name_function4"));
  items[1]->trigger();
  int line = 0, index = 0;
  Editor()->getCursorPosition(&line, &index);
  EXPECT_EQ(line, 4);
  EXPECT_EQ(index, 0);
  // The 200 lines that follow let the header line scroll up to be the first visible line.
  EXPECT_EQ(Send(Sci::SCI_GETFIRSTVISIBLELINE), 4);

  // The old menu item is triggered again after [Code] has been edited away. The missing section is
  // then reported through the recorder, with owner TForm6.
  Editor()->setText("[Setup]\r\n");  // edited away
  items[1]->trigger();
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text, "[Code] section not found.");
  EXPECT_EQ(messages_.shown[0].owner, "TForm6");
}

TEST_F(ViewerTest, RememberedPositionComesBackWithItsKind) {
  for (int i = 0; i < 300; ++i) script_ += "Line" + std::to_string(i) + "\r\n";
  viewer_->ShowContent(ScriptContent(script_));
  Action("Rememberposition1")->trigger();
  ASSERT_TRUE(viewer_->Options().rememberPosition);
  Send(Sci::SCI_SETFIRSTVISIBLELINE, 120);
  Action("Registrysection1")->trigger();
  EXPECT_EQ(viewer_->Kind(), ViewKind::Registry);
  Action("Script1")->trigger();
  EXPECT_EQ(viewer_->Kind(), ViewKind::Script);
  EXPECT_EQ(Send(Sci::SCI_GETFIRSTVISIBLELINE), 120);
  EXPECT_EQ(requested_, (std::vector<ViewKind>{ViewKind::Registry, ViewKind::Script}));
}

// A new viewer built on the same settings file must read back the options the closed one saved.
// The current-line highlight was never touched, so it stays off.
TEST_F(ViewerTest, OptionsAreAppliedAndRememberedAtClose) {
  viewer_->ShowContent(ScriptContent(script_));
  Action("Showgutter2")->trigger();
  Action("Showrightedge2")->trigger();
  Action("Both2")->trigger();
  EXPECT_GT(Editor()->marginWidth(0), 0);
  EXPECT_EQ(Editor()->edgeMode(), QsciScintilla::EdgeLine);
  viewer_->close();
  viewer_ = MakeViewer();
  viewer_->show();
  EXPECT_TRUE(viewer_->Options().showGutter);
  EXPECT_TRUE(viewer_->Options().bothScrollbars);
  EXPECT_TRUE(Action("Showrightedge2")->isChecked());
  EXPECT_FALSE(Action("Highlightcurrentline2")->isChecked());
}

// Indicator 8 carries the marks. Selecting "alpha" at 0 to 5 marks "Alpha" at 11 and the last
// "alpha" from 26. It leaves "alphabet" at 17 and the selection itself unmarked. The 1 to 3
// selection clears every mark.
TEST_F(ViewerTest, SmartHighlightingMarksOtherOccurrencesOfASelectedWord) {
  viewer_->ShowContent(FileContent("a.txt", "alpha beta Alpha alphabet alpha"));
  Editor()->setSelection(0, 0, 0, 5);
  ASSERT_TRUE(viewer_->SmartHighlightShown());
  auto marked = [this](long pos) { return Send(Sci::SCI_INDICATORVALUEAT, 8, pos) != 0; };
  EXPECT_FALSE(marked(0));   // the selection itself
  EXPECT_TRUE(marked(11));   // other case
  EXPECT_FALSE(marked(17));  // part of a longer word
  EXPECT_TRUE(marked(27));
  Editor()->setSelection(0, 1, 0, 3);  // not a whole word
  EXPECT_FALSE(viewer_->SmartHighlightShown());
  EXPECT_FALSE(marked(27));
}

// firstName is the name the dialog proposes. Filter 1 switches the extension to .txt, and filter 0
// keeps it. A file entry proposes only its base name, as with notes.md. Each case saves into a
// fresh numbered folder, and lastSaveDir must then hold that folder with a trailing slash.
TEST_F(ViewerTest, SaveAsSwitchesTheExtensionWithTheFilterAndWritesTheText) {
  const struct {
    ViewerContent content;
    const char* firstName;
    int filter;
    const char* savedName;
  } cases[] = {
      {RegistryContent("REGEDIT4\r\n"), "dump.reg", 1, "dump.txt"},
      {RegistryContent("REGEDIT4\r\n"), "dump.reg", 0, "dump.reg"},
      {IniContent("[a]\r\n"), "dump.ini", 1, "dump.txt"},
      {ScriptContent("[Setup]\r\n"), "install_script.iss", 1, "install_script.txt"},
      {CodeContent("proc x\r\n", true), "code.txt", 0, "code.txt"},
      {FileContent("{app}\\sub\\notes.md", "# notes\r\n"), "notes.md", 0, "notes.md"},
  };
  int folder = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.savedName);
    const auto target = dir_ / std::to_string(++folder);
    std::filesystem::create_directories(target);
    viewer_->ShowContent(c.content);
    std::string shownName, switchedName;
    // The answer is installed before Saveas1 is triggered, since the trigger is what opens the
    // dialog.
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
      shownName = name->text().toStdString();
      if (c.filter > 0) {
        // setCurrentIndex does not emit activated, so the signal is emitted by hand for the name
        // to switch.
        types->setCurrentIndex(c.filter);
        emit types->activated(c.filter);  // as a user's choice
      }
      switchedName = name->text().toStdString();
      name->setText(QString::fromStdString((target / switchedName).string()));
      QMetaObject::invokeMethod(dialog, "accept");
    });
    Action("Saveas1")->trigger();
    EXPECT_EQ(shownName, c.firstName);
    EXPECT_EQ(switchedName, c.savedName);
    EXPECT_EQ(ReadFile(target / c.savedName), c.content.text);
    EXPECT_EQ(viewer_->Options().lastSaveDir, target.string() + "/");
  }
}

// Columns 4 to 7 of "one two three" are "two", and only those bytes may reach part.txt.
TEST_F(ViewerTest, SaveSelectedTextWritesOnlyTheSelection) {
  viewer_->ShowContent(FileContent("a.txt", "one two three"));
  Editor()->setSelection(0, 4, 0, 7);
  WhenModal<QFileDialog>([&](QFileDialog* dialog) {
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString((dir_ / "part.txt").string()));
    QMetaObject::invokeMethod(dialog, "accept");
  });
  Action("Saveselectedtextas2")->trigger();
  EXPECT_EQ(ReadFile(dir_ / "part.txt"), "two");
}

}  // namespace
}  // namespace tavrix::ui::test
