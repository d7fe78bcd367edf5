// The option commands: shell integration written, read back and removed; the external
// editors dialog; help, links and About; option toggles kept in the settings; the log's
// save command.
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "extract/ui/external_editors_dialog.h"
#include "extract/ui/log_window.h"
#include "settings/shell_integration.h"
#include "settings/ui/about_window.h"
#include "windows_fixture.h"

namespace fs = std::filesystem;

namespace tavrix::test {
namespace {

// Opened in binary mode so CR LF pairs are read back exactly as written.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

using OptionsTest = WindowsTest;

// Checks that the option's state survives a restart because it is read back from the file it
// writes, not only from memory.
TEST_F(OptionsTest, ShellIntegrationIsWrittenReadBackAndRemoved) {
  ui::MainWindow& w = Make();
  w.Start({});
  // The entry is expected under temp_ + "applications/", named by kShellVerbFileName.
  const std::string entry = temp_ + "applications/" + kShellVerbFileName;
  EXPECT_FALSE(w.Menus().associateWithExeFiles->isChecked());
  w.Menus().associateWithExeFiles->trigger();
  ASSERT_TRUE(fs::exists(entry));
  // The written entry must name the mime type application/x-msdownload.
  EXPECT_NE(ReadAll(entry).find("application/x-msdownload"), std::string::npos);
  // Closing and dropping the window lets Make build a fresh one, whose Start reads the option back
  // from disk.
  window_->close();
  window_.reset();

  ui::MainWindow& again = Make();
  again.Start({});
  EXPECT_TRUE(again.Menus().associateWithExeFiles->isChecked());  // read back from the entry
  again.Menus().associateWithExeFiles->trigger();
  EXPECT_FALSE(again.Menus().associateWithExeFiles->isChecked());
  // Unchecking removes the entry file, not just the menu check.
  EXPECT_FALSE(fs::exists(entry));
}

TEST_F(OptionsTest, EditorsDialogChecksSavesAndRemoves) {
  ui::MainWindow& w = Make();
  w.Start({});
  w.Menus().setUpScriptEditor->trigger();
  // The dialog is a child of the main window, found by its object name.
  auto* dialog = w.findChild<ui::ExternalEditorsDialog*>("TForm9");
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->windowTitle().toStdString(), "Script editor");
  auto* name = dialog->findChild<QLineEdit*>("Edit1");
  auto* path = dialog->findChild<QLineEdit*>("Edit2");
  auto* params = dialog->findChild<QLineEdit*>("Edit3");
  EXPECT_EQ(name->text().toStdString(), w.Texts().Get("MainMmB4"));  // the placeholder shown

  // Two refused paths: an empty one gives Msg67, and a missing file gives a message that contains
  // the path.
  const struct {
    const char* path;
    std::string message;
  } refused[] = {{"", w.Texts().Get("Msg67")}, {"/no/such/editor", "/no/such/editor"}};
  for (const auto& c : refused) {
    // Cleared before each case so each refusal must add exactly one message.
    messages_.shown.clear();
    path->setText(c.path);
    dialog->findChild<QPushButton*>("Button1")->click();
    ASSERT_EQ(messages_.shown.size(), 1u) << c.path;
    EXPECT_NE(messages_.shown[0].text.find(c.message), std::string::npos) << messages_.shown[0].text;
  }
  // "none" as the default tells a missing key apart from an empty value; refused saves write
  // nothing.
  EXPECT_EQ(Settings().ReadSetting("ExtEditors", "ScriptEditorPath", "none"), "none");

  name->setText("Shell");
  path->setText("/bin/sh");
  // The parameter template, %1 and quotes included, is saved exactly as typed.
  params->setText("-c \"%1\"");
  dialog->findChild<QPushButton*>("Button1")->click();
  EXPECT_EQ(Settings().ReadSetting("ExtEditors", "ScriptEditorPath", ""), "/bin/sh");
  EXPECT_EQ(Settings().ReadSetting("ExtEditors", "ScriptEditorCmd", ""), "-c \"%1\"");
  // After a save, the menu caption includes the editor's name.
  EXPECT_TRUE(w.Menus().scriptInEditor->text().contains("Shell")) << w.Menus().scriptInEditor->text().toStdString();

  // Button3 removes the saved editor and puts back the default caption with its Ctrl+S shortcut.
  dialog->findChild<QPushButton*>("Button3")->click();
  EXPECT_EQ(Settings().ReadSetting("ExtEditors", "ScriptEditorPath", "none"), "none");
  EXPECT_EQ(w.Menus().scriptInEditor->text().toStdString(), "Script (external)...\tCtrl+S");

  // Next steps to the file editors up to the limit (two by default).
  auto* next = dialog->findChild<QPushButton*>("BitBtn2");
  // Each click moves to the next editor; after two clicks Editor() is 3 and Next is turned off,
  // because the default limit is two file editors.
  next->click();
  EXPECT_EQ(dialog->windowTitle().toStdString(), "File editor 1");
  next->click();
  EXPECT_EQ(dialog->Editor(), 3);
  EXPECT_FALSE(next->isEnabled());
  // The width is changed before Escape so the stored value has to come from the closing dialog.
  dialog->resize(dialog->width() + 40, dialog->height());
  QTest::keyClick(dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(Settings().ReadSetting("Options", "ExtEditorsWidth", ""), std::to_string(dialog->width()));
}

TEST_F(OptionsTest, NoEditorsOfferedAtLimitZero) {
  // Written before Make, because the limit is read when the window starts.
  Settings().WriteSetting("Custom", "ExtEditorsLimit", "0");
  ui::MainWindow& w = Make();
  w.Start({});
  EXPECT_FALSE(w.Menus().externalEditors->isVisible());
  EXPECT_FALSE(w.Menus().scriptInEditor->isVisible());
  // The associated-program command stays visible, since it does not use an editor.
  EXPECT_TRUE(w.Menus().scriptInAssociatedProgram->isVisible());  // no editor needed for it
  for (QAction* item : w.Menus().viewEntryInEditor) EXPECT_FALSE(item->isVisible());
}

// The view-file commands by CascadedExtEditors and ExtEditorsLimit: the captions shown in
// the context menu after Try to open, and those inside the "View file" submenu.
TEST_F(OptionsTest, ViewFileCommandsGatheredOrFlatByTheSettings) {
  // One case per pair of settings: the visible captions after Try to open in the context menu, and
  // those inside the View file submenu (empty when there is no submenu).
  struct Case {
    const char* cascaded;
    const char* limit;
    std::vector<std::string> flat;
    std::vector<std::string> gathered;
  };
  const Case cases[] = {
      {"1", "2", {"View file"}, {"internal...", "external 1...", "external 2..."}},
      {"0", "2", {"View file (internal)...", "View file (external 1)...", "View file (external 2)..."}, {}},
      {"1", "0", {"View file (internal)..."}, {}},
      {"0", "0", {"View file (internal)..."}, {}},
  };
  // Collects visible captions from index from up to the next separator, keeping only the text
  // before the tab that separates the shortcut.
  auto captions = [](const QList<QAction*>& actions, int from) {
    std::vector<std::string> shown;
    for (int i = from; i < actions.size() && !actions[i]->isSeparator(); ++i) {
      if (actions[i]->isVisible()) shown.push_back(actions[i]->text().section('\t', 0, 0).toStdString());
    }
    return shown;
  };
  for (const Case& c : cases) {
    Settings().WriteSetting("Custom", "CascadedExtEditors", c.cascaded);
    Settings().WriteSetting("Custom", "ExtEditorsLimit", c.limit);
    ui::MainWindow& w = Make();
    w.Start({});
    ui::MainMenus& m = w.Menus();
    const QList<QAction*> items = m.contextMenu->actions();
    // Try to open must be at index 3, so the flat view commands start at 4.
    ASSERT_EQ(items.indexOf(m.tryToOpenEntry), 3);
    EXPECT_EQ(captions(items, 4), c.flat) << c.cascaded << c.limit;
    // The submenu is shown only when there is cascading and a nonzero limit; with limit 0 only the
    // internal viewer remains, as a flat item.
    EXPECT_EQ(m.viewEntrySubmenu->isVisible(), !c.gathered.empty());
    if (!c.gathered.empty()) {
      EXPECT_EQ(items.indexOf(m.viewEntrySubmenu), 4);
      EXPECT_EQ(captions(m.viewFileMenu->actions(), 0), c.gathered);
    }
    // A new window is needed for each case because the settings are read at start.
    window_->close();
    window_.reset();
  }
}

TEST_F(OptionsTest, HelpLinksAndAbout) {
  ui::MainWindow& w = Make();
  w.Start({});
  // The Contents command opens a local Help.html, so the file must exist in the bin folder.
  ASSERT_TRUE(fs::exists(std::string(TAVRIX_BIN_DIR) + "/Help.html"));
  EXPECT_EQ(w.Menus().helpContents->text().toStdString(), "Contents");
  w.Menus().helpContents->trigger();
  w.Menus().homePage->trigger();
  w.Menus().downloadUnpacker->trigger();
  // opened_ collects each URL the commands ask to open, in order, so nothing is actually launched.
  ASSERT_EQ(opened_.size(), 3u);
  EXPECT_TRUE(opened_[0].isLocalFile());
  EXPECT_TRUE(opened_[0].toLocalFile().endsWith("/Help.html"));
  EXPECT_EQ(opened_[1].scheme(), "https");
  // The home page and the unpacker download must point to different places.
  EXPECT_NE(opened_[1], opened_[2]);

  w.Menus().about->trigger();
  // About is a child of the main window, found by the object name TForm3; Escape hides it.
  auto* about = w.findChild<ui::AboutWindow*>("TForm3");
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(about->isVisible());
  EXPECT_EQ(about->windowTitle().toStdString(), "About");
  QTest::keyClick(about, Qt::Key_Escape);
  EXPECT_FALSE(about->isVisible());
}

TEST_F(OptionsTest, ToggledOptionsReachTheSettingsFile) {
  ui::MainWindow& w = Make();
  w.Start({});
  w.Menus().dumpRegistry->trigger();  // on by default
  w.Menus().dumpIni->trigger();  // off by default
  w.Menus().titleModes[1]->trigger();
  EXPECT_EQ(w.windowTitle().toStdString(), "Tavrix v0.9.2");  // nothing loaded yet
  w.Menus().dndModes[1]->trigger();
  // The in-memory settings change as soon as the options are triggered; the file is only checked
  // after close.
  EXPECT_FALSE(w.Settings().DumpRegSection);
  EXPECT_TRUE(w.Settings().DumpINISection);
  w.close();
  // Read after close, because closing is what writes the toggles to the settings file.
  const SettingsFile settings = Settings();
  EXPECT_EQ(settings.ReadSetting("Options", "DumpRegSection", ""), "0");
  EXPECT_EQ(settings.ReadSetting("Options", "DumpINISection", ""), "1");
  EXPECT_EQ(settings.ReadSetting("Options", "MainWindowTitle", ""), "1");
  EXPECT_EQ(settings.ReadSetting("Options", "DefaultDnDBehavior", ""), "1");
}

// The demo carries compiled code, which the listing shows as an embedded file only while
// the option is on; switching it lists the installer again at once.
TEST_F(OptionsTest, EmbeddedFilesOptionListsAgain) {
  ui::MainWindow& w = StartOn(kDemo);
  // Counts list captions that contain "embedded".
  auto embedded = [&] {
    std::size_t count = 0;
    for (std::size_t i = 0; i < w.Files().Count(); ++i) count += w.Files().Caption(i).find("embedded") != std::string_view::npos;
    return count;
  };
  const std::size_t before = w.Files().Count();
  ASSERT_GT(embedded(), 0u);
  w.Menus().titleModes[1]->trigger();  // the title changes at once
  EXPECT_EQ(w.windowTitle().toStdString(), "Tavrix v0.9.2 - " + kDemo);
  // Switching the option reloads the installer, so the test waits for the busy flag to clear and
  // the count to change.
  w.Menus().processEmbeddedFiles->trigger();
  ASSERT_TRUE(WaitFor([&] { return !w.State().BusyFlag && w.Files().Count() != before; }));
  EXPECT_EQ(embedded(), 0u);
  // The list view must be enabled again after the reload.
  EXPECT_TRUE(w.ListView()->isEnabled());
  w.Menus().processEmbeddedFiles->trigger();
  // Switching back must give exactly the first count.
  ASSERT_TRUE(WaitFor([&] { return !w.State().BusyFlag && w.Files().Count() == before; }));
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(OptionsTest, LogMenuFollowsTextAndSelection) {
  ui::MainWindow& w = Make();
  w.Start({});
  ui::LogWindow* log = w.Log();
  auto enabled = [&](const char* name) {
    // A new menu is built for each check so it reflects the current text and selection; the
    // unique_ptr deletes it.
    const std::unique_ptr<QMenu> menu = log->MakeContextMenu();
    QAction* item = menu->findChild<QAction*>(name);
    // A missing action is reported here, and the lambda returns false.
    EXPECT_NE(item, nullptr) << name;
    return item && item->isEnabled();
  };
  // Before any unpacker run the log is empty: nothing to save or select.
  for (const char* name : {"saveas1", "Selectall1", "copy1", "Saveselectedtextas1"}) EXPECT_FALSE(enabled(name)) << name;
  log->SetText("Version detected: 5.5.0");
  EXPECT_TRUE(enabled("saveas1"));
  EXPECT_TRUE(enabled("Selectall1"));
  // Some text but no selection: Save all works, Save selected does not.
  EXPECT_FALSE(enabled("Saveselectedtextas1"));
  log->TextArea()->selectAll();
  EXPECT_TRUE(enabled("copy1"));
  EXPECT_TRUE(enabled("Saveselectedtextas1"));
}

TEST_F(OptionsTest, LogSavesWithCrLfAndRemembersTheFolder) {
  ui::MainWindow& w = Make();
  w.Start({});
  ui::LogWindow* log = w.Log();
  log->SetText("first line\nsecond line");
  const std::string target = temp_ + "saved/InnoUnp_log.txt";
  fs::create_directories(temp_ + "saved");
  QString proposed;
  // The stub records the start path it is offered and always returns target.
  log->SetSaveDialog([&](const QString& start) {
    proposed = start;
    return QString::fromStdString(target);
  });
  // false saves the whole text; each line ends in CR LF, the last one too.
  ASSERT_TRUE(log->SaveText(false));
  EXPECT_TRUE(proposed.endsWith("/InnoUnp_log.txt"));
  EXPECT_EQ(ReadAll(target), "first line\r\nsecond line\r\n");
  // The folder is remembered only after a save that worked, with a trailing slash.
  EXPECT_EQ(Settings().ReadSetting("Options", "LastSaveDir", ""), temp_ + "saved/");

  QTextCursor cursor = log->TextArea()->textCursor();
  cursor.setPosition(0);
  // Positions 0 to 5 cover "first", which is saved as a line of its own.
  cursor.setPosition(5, QTextCursor::KeepAnchor);
  log->TextArea()->setTextCursor(cursor);
  ASSERT_TRUE(log->SaveText(true));
  EXPECT_EQ(ReadAll(target), "first\r\n");
  // A selection up to a line's end gives that line, and no empty one after it.
  cursor.setPosition(0);
  // Positions 0 to 11 cover "first line" (10 characters) plus its newline, and the file still gets
  // one line.
  cursor.setPosition(11, QTextCursor::KeepAnchor);
  log->TextArea()->setTextCursor(cursor);
  ASSERT_TRUE(log->SaveText(true));
  EXPECT_EQ(ReadAll(target), "first line\r\n");
  // A trailing newline in the text adds no empty line at the end of the file.
  log->SetText("first line\nsecond line\n");
  ASSERT_TRUE(log->SaveText(false));
  EXPECT_EQ(ReadAll(target), "first line\r\nsecond line\r\n");
  // The next dialog starts where the last save went.
  log->SaveText(true);
  EXPECT_TRUE(proposed.startsWith(QString::fromStdString(temp_ + "saved/")));
}

TEST_F(OptionsTest, FailedLogSaveSaysWhy) {
  ui::MainWindow& w = Make();
  w.Start({});
  ui::LogWindow* log = w.Log();
  log->SetText("a line");
  // The folder does not exist, so the write fails.
  const std::string target = temp_ + "no such folder/InnoUnp_log.txt";
  log->SetSaveDialog([&](const QString&) { return QString::fromStdString(target); });
  messages_.shown.clear();
  EXPECT_FALSE(log->SaveText(false));
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].kind, MsgKind::Error);
  EXPECT_NE(messages_.shown[0].text.find(target), std::string::npos);
  // The message must be more than the name plus 20 characters, so some reason text follows the
  // path.
  EXPECT_GT(messages_.shown[0].text.size(), target.size() + 20) << "the reason follows the name";
  // A failed save leaves LastSaveDir unset.
  EXPECT_EQ(Settings().ReadSetting("Options", "LastSaveDir", "none"), "none");
}

}  // namespace
}  // namespace tavrix::test
