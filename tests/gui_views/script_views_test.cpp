// The main window's script views on demo.exe, end to end: the stand-in unpacker, the real
// runner, the decompiler helper with the project's library or a misbehaving stand-in, and
// the viewer window the main window hosts.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <Qsci/qsciscintilla.h>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/ui/main_menus.h"
#include "app/ui/extraction_commands.h"
#include "app/ui/main_window.h"
#include "app/ui/script_view_commands.h"
#include "app/ui/status_bar.h"
#include "app/ui/window_services.h"
#include "contents/file_list.h"
#include "settings/settings_file.h"
#include "support/port_recorders.h"
#include "support/window_fixture.h"
#include "extract/ui/extract_dialog.h"
#include "viewer/ui/viewer_status_bar.h"
#include "viewer/ui/search_dialog.h"
#include "viewer/ui/viewer_window.h"

namespace fs = std::filesystem;
using namespace tavrix;
using tavrix::test::WaitFor;
using tavrix::ui::MainWindow;

namespace {

// Ends with a slash, so tool names are appended directly.
const std::string kBin = std::string(TAVRIX_BIN_DIR) + "/";
const std::string kDemo = std::string(TAVRIX_SAMPLES_DIR) + "/demo.exe";
// The demo's source files, against which a viewed entry is compared byte for byte.
const std::string kDemoSources = std::string(TAVRIX_TEST_DATA_DIR) + "/../../samples/demo/";

// Binary mode keeps "\r\n" unchanged, so comparisons are exact. A missing file reads as an empty
// string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Cuts at the first CR or LF. With neither, find_first_of returns npos and substr keeps the whole
// text.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }

class ScriptViewsTest : public test::WindowFixture {
 protected:
  // A program folder of its own: the unpacker and the decompiler helper of the build, and
  // the given decompiler library under the program's name.
  std::string ProgramFolderWith(const std::string& library) {
    // create_symlink throws if a name already exists. That is why the failure test removes this
    // folder before each case.
    const std::string folder = temp_ + "program/";
    fs::create_directories(folder);
    for (const char* tool : {"innounp.exe", "tavrix-decompile"}) fs::create_symlink(kBin + tool, folder + tool);
    UseLibrary(folder, library);
    return folder;
  }
  void UseLibrary(const std::string& folder, const std::string& library) {
    // create_symlink will not replace an existing link, so the old one is removed first. Removing
    // a name that is not there simply returns false, so the first call works too.
    fs::remove(folder + "libdisasm.so");
    fs::create_symlink(library, folder + "libdisasm.so");
  }
  static std::string Standin(const std::string& kind) {
    // For kind "hanging" the file name is libhanging-disasm.so, in a subfolder of kBin.
    return kBin + "decompiler-standins/lib" + kind + "-disasm.so";
  }

  MainWindow& StartOnDemo(const std::string& programFolder = kBin) {
    // The demo's Russian custom messages are re-decoded by their language's code page.
    SettingsFile(temp_ + "tavrix.dat").WriteSetting("Custom", "ConvertCMSection", "1");
    // The setting above is written before the window is made, so it is already in the file when
    // the window reads it. A failed load is only an EXPECT, so the test goes on.
    MainWindow& w = MakeWindow(WindowSetup(messages_, programFolder));
    EXPECT_TRUE(StartAndWaitForList(w, kDemo));
    return w;
  }

  ui::ViewerWindow* Viewer() { return window_->Views().Viewer(); }
  std::string ViewerText() { return std::string(Viewer()->EditorText()); }
  std::string Caption() { return Viewer()->StatusPanels()->Text(ui::ViewerStatusBar::kCaptionPanel).toStdString(); }

  // Triggers [Code] and waits until the decompilation has ended (its text is kept then).
  std::string ShowCode(MainWindow& w) {
    w.Menus().codeView->trigger();
    // The wait ends only when four things hold together. The viewer shows the Code kind, its first
    // line is no longer Msg36, the state holds a non-empty listing text, and the window is not
    // busy.
    EXPECT_TRUE(WaitFor([&] {
      return Viewer()->Kind() == ViewKind::Code && FirstLine(ViewerText()) != w.Texts().Get("Msg36") &&
             !w.State().Script.DecompiledCode.text.empty() && !w.State().BusyFlag;
    }));
    return ViewerText();
  }

  // Runs act once the [Code] job is under way; the job's own waiting runs the timer.
  static void WhileCodeRuns(MainWindow& w, std::function<void()> act) {
    // The timer is parented to w, so it goes with the window even if act never runs. It polls
    // every 20 ms, and on the first tick that finds the job running it stops and deletes itself
    // before calling act. So act runs at most once.
    auto* timer = new QTimer(&w);
    QObject::connect(timer, &QTimer::timeout, timer, [&w, timer, act] {
      if (!w.Views().CodeJobRunning()) return;
      timer->stop();
      timer->deleteLater();
      act();
    });
    timer->start(20);
  }

  test::MessageRecorder messages_;
};

// The stored mode 3 shows the name, the path and the bracketed app name. The other modes drop the
// path, the app name or both, as the expected list shows. Mode 1, chosen last, must be written at
// close as MainWindowTitle=1.
TEST_F(ScriptViewsTest, WindowTitleFollowsEachTitleMode) {
  MainWindow& w = StartOnDemo();
  // The stored default is mode 3.
  EXPECT_EQ(w.windowTitle().toStdString(), "Tavrix v0.9.2 - " + kDemo + " - [Tavrix Demo 1.5]");
  const std::string expected[] = {"Tavrix v0.9.2", "Tavrix v0.9.2 - " + kDemo, "Tavrix v0.9.2 - [Tavrix Demo 1.5]",
                                  "Tavrix v0.9.2 - " + kDemo + " - [Tavrix Demo 1.5]"};
  for (int mode : {0, 1, 2, 3}) {
    w.Menus().titleModes[static_cast<std::size_t>(mode)]->trigger();
    EXPECT_EQ(w.windowTitle().toStdString(), expected[mode]) << mode;
  }
  w.Menus().titleModes[1]->trigger();
  w.close();
  EXPECT_NE(ReadFile(temp_ + "tavrix.dat").find("MainWindowTitle=1"), std::string::npos);
}

TEST_F(ScriptViewsTest, LanguagesCustomMessagesAndFolderNames) {
  MainWindow& w = StartOnDemo();
  const ScriptState& script = w.State().Script;
  EXPECT_EQ(script.LanguageNames, "en;ru;");
  EXPECT_TRUE(script.CMSectionConverted);
  // The Russian custom messages, stored in code page 1251, read as UTF-8 in the converted copy.
  const auto& lines = script.ConvertedLines;
  // The converted copy must hold this exact UTF-8 line, and the conversion shows no message
  // dialog.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "ru.ShortName=\xD0\x94\xD0\xB5\xD0\xBC\xD0\xBE"), lines.end());
  EXPECT_TRUE(messages_.shown.empty());

  const std::vector<std::string> suggestions{"Tavrix Demo", "Tavrix Demo 1.5"};
  EXPECT_EQ(script.FolderNameSuggestions, suggestions);
  // The Extract dialog's folder names follow the option, and the [Registry] view places
  // {app} in the folder the dialog names now.
  auto* folderNames = w.Extraction()->Dialog()->findChild<QComboBox*>("ComboBox2");
  w.Menus().registryView->trigger();
  EXPECT_EQ(folderNames->count(), 2);
  w.Menus().loadFolderNames->toggle();  // off: cleared
  EXPECT_TRUE(script.FolderNameSuggestions.empty());
  EXPECT_EQ(folderNames->count(), 0);
  w.Menus().loadFolderNames->toggle();  // on again with a script loaded: loaded again
  EXPECT_EQ(script.FolderNameSuggestions, suggestions);
  EXPECT_EQ(folderNames->count(), 2);
  folderNames->setEditText("Chosen Folder");
  w.Menus().registryView->trigger();
  EXPECT_NE(ViewerText().find("Chosen Folder"), std::string::npos) << ViewerText();
}

TEST_F(ScriptViewsTest, EachViewShowsItsContent) {
  MainWindow& w = StartOnDemo();
  ui::MainMenus& m = w.Menus();
  ASSERT_TRUE(m.registryView->isEnabled());
  ASSERT_TRUE(m.iniView->isEnabled());
  ASSERT_TRUE(m.codeView->isEnabled());

  // Every view reuses the one viewer the main window hosts, and each trigger replaces its kind and
  // text.
  m.scriptInViewer->trigger();
  ASSERT_TRUE(Viewer()->isVisible());
  EXPECT_EQ(Viewer()->Kind(), ViewKind::Script);
  EXPECT_EQ(Caption(), "File: install_script.iss");
  std::string text = ViewerText();
  EXPECT_EQ(FirstLine(text), ";InnoSetupVersion=5.5.0 (CM section converted)");  // no byte-order mark
  EXPECT_NE(text.find("ru.ShortName=\xD0\x94\xD0\xB5\xD0\xBC\xD0\xBE"), std::string::npos);
  EXPECT_FALSE(Viewer()->JumpList().empty());

  m.registryView->trigger();
  EXPECT_EQ(Viewer()->Kind(), ViewKind::Registry);
  EXPECT_EQ(Caption(), "Section: [Registry]");
  text = ViewerText();
  EXPECT_EQ(FirstLine(text), "Windows Registry Editor Version 5.00");
  EXPECT_NE(text.find("[HKEY_LOCAL_MACHINE\\Software\\Tavrix Demo\\Settings]"), std::string::npos);
  EXPECT_NE(text.find("\"Width\"=dword:00000320"), std::string::npos);

  m.iniView->trigger();
  EXPECT_EQ(Viewer()->Kind(), ViewKind::Ini);
  EXPECT_EQ(Caption(), "Section: [INI]");
  text = ViewerText();
  EXPECT_NE(text.find(";File:{app}\\config.ini"), std::string::npos) << text;
  EXPECT_NE(text.find("Width=800"), std::string::npos);

  text = ShowCode(w);
  EXPECT_EQ(Caption(), "Section: [Code]");
  // Procedure names appear upper-case in the listing.
  for (const char* procedure : {"INITIALIZESETUP", "NEXTBUTTONCLICK", "CURSTEPCHANGED"})
    EXPECT_NE(text.find(procedure), std::string::npos) << procedure;
  // A job that fails starts its text with Msg40, so a good listing must not.
  EXPECT_NE(FirstLine(text), w.Texts().Get("Msg40"));
  EXPECT_TRUE(Viewer()->findChild<QAction*>("StringsList1")->isVisible());
  EXPECT_TRUE(messages_.shown.empty());
  EXPECT_EQ(w.StatusPanels()->Text(StatusPanel::Activity).toStdString(), "Status: ready");
  // The work folder keeps neither the compiled code nor the listing.
  EXPECT_FALSE(fs::exists(w.State().WorkFolder + "CompiledCode.bin"));
  EXPECT_FALSE(fs::exists(w.State().WorkFolder + "code.txt"));
}

TEST_F(ScriptViewsTest, SecondCodeViewShowsTheKeptListing) {
  // The private program folder lets the library link be swapped while the same window keeps
  // running.
  const std::string program = ProgramFolderWith(kBin + "libdisasm.so");
  MainWindow& w = StartOnDemo(program);
  const std::string first = ShowCode(w);
  ASSERT_NE(first.find("CURSTEPCHANGED"), std::string::npos);
  // A library that would fail now is never asked: the listing is kept for this installer.
  UseLibrary(program, Standin("crashing"));
  w.Menus().scriptInViewer->trigger();
  EXPECT_EQ(ShowCode(w), first);
}

// The [Code] view with libraries that misbehave: a message, no listing, the program goes on.
TEST_F(ScriptViewsTest, CodeFailuresShowTheirMessages) {
  // An empty message means no dialog is expected, and an empty reason means no reason line is
  // checked. Only the noexport case expects a dialog.
  struct Case {
    const char* kind;
    const char* firstLineKey;  // Msg39 or Msg40
    std::string message;       // the message dialog, if any
    std::string reason;        // part of the reason line under Msg40
  };
  const Case cases[] = {
      {"crashing", "Msg40", "", "the decompiler crashed"},
      {"hanging", "Msg40", "", "did not finish within"},
      {"silent", "Msg40", "", "wrote no listing"},
      {"noexport", "Msg39", "Unable to locate procedure in 'libdisasm.so'.", ""},
  };
  // Each case builds a fresh program folder and window. Messages are cleared first because one
  // recorder serves every case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    messages_.shown.clear();
    fs::remove_all(temp_ + "program");
    MainWindow& w = StartOnDemo(ProgramFolderWith(Standin(c.kind)));
    // The 500 ms limit keeps the hanging case short, and it is what produces the "did not finish
    // within" reason.
    w.Views().SetDecompileTimeLimit(500);
    const std::string text = ShowCode(w);
    EXPECT_EQ(FirstLine(text), w.Texts().Get(c.firstLineKey)) << text;
    if (!c.reason.empty()) {
      EXPECT_NE(text.find(c.reason), std::string::npos) << text;
    }
    ASSERT_EQ(messages_.shown.size(), c.message.empty() ? 0u : 1u);
    if (!c.message.empty()) {
      EXPECT_EQ(messages_.shown[0].text, c.message);
    }
    EXPECT_FALSE(Viewer()->findChild<QAction*>("StringsList1")->isVisible());
    EXPECT_EQ(w.StatusPanels()->Text(StatusPanel::Activity).toStdString(), "Status: ready");
    // Still in business: the script view and a new open work.
    w.Menus().scriptInViewer->trigger();
    EXPECT_EQ(Viewer()->Kind(), ViewKind::Script);
    EXPECT_FALSE(w.State().BusyFlag);
    // The window is closed and then dropped, so the next case's StartOnDemo begins without one.
    window_->close();
    window_.reset();
  }
}

// A real installer whose .iss holds a [Code] section: its procedures by name.
TEST_F(ScriptViewsTest, CodeViewOfARealInstallerNamesItsProcedures) {
  // The installer lives outside the samples and may be absent, in which case the test is skipped,
  // not failed.
  const std::string installer = std::string(TAVRIX_TEST_DATA_DIR) + "/../../../shared/real-installers/keyboarddisplay.exe";
  if (!fs::exists(installer)) GTEST_SKIP() << "no " << installer;
  MainWindow& w = StartOnDemo();
  // canonical resolves the "../" segments. The wait compares LoadedInstaller with kDemo to see
  // that the new file has replaced the demo.
  w.OpenFile(fs::canonical(installer).string());
  ASSERT_TRUE(WaitFor([&] { return !w.State().BusyFlag && w.State().LoadedInstaller != kDemo; }));
  ASSERT_TRUE(w.Menus().codeView->isEnabled());
  const std::string text = ShowCode(w);
  for (const char* name : {"ISDOTNETDETECTED", "INITIALIZESETUP"}) EXPECT_NE(text.find(name), std::string::npos) << name;
  EXPECT_NE(FirstLine(text), w.Texts().Get("Msg40"));
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(ScriptViewsTest, StopEndsAHangingDecompilerWithoutMessage) {
  MainWindow& w = StartOnDemo(ProgramFolderWith(Standin("hanging")));
  // With a two-minute limit and a ten-second wait, only the Stop click can end the job in time.
  // WhileCodeRuns is set up before the trigger, so it is already polling when the job starts.
  w.Views().SetDecompileTimeLimit(120000);
  bool acted = false;
  std::string shownMeanwhile;
  bool stopShown = false;
  WhileCodeRuns(w, [&] {
    acted = true;
    shownMeanwhile = FirstLine(ViewerText());
    stopShown = w.Menus().stopAction->isVisible();
    w.Menus().stopButton->click();
  });
  w.Menus().codeView->trigger();
  // Stopping leaves no listing and no message, the status reads "Status: stopped", and the stop
  // action is hidden again.
  ASSERT_TRUE(WaitFor([&] { return acted && !w.Views().CodeJobRunning() && !w.State().BusyFlag; }, 10000));
  EXPECT_EQ(shownMeanwhile, w.Texts().Get("Msg36"));  // please wait
  EXPECT_TRUE(stopShown);
  EXPECT_TRUE(messages_.shown.empty());
  EXPECT_EQ(w.StatusPanels()->Text(StatusPanel::Activity).toStdString(), "Status: stopped");
  EXPECT_TRUE(w.State().Script.DecompiledCode.text.empty());  // the next view tries again
  EXPECT_FALSE(w.Menus().stopAction->isVisible());
}

TEST_F(ScriptViewsTest, ClosingTheViewerEndsTheDecompilation) {
  MainWindow& w = StartOnDemo(ProgramFolderWith(Standin("hanging")));
  // Same setup as the stop test, but here closing the viewer is the only thing that can end the
  // job within the wait.
  w.Views().SetDecompileTimeLimit(120000);
  bool acted = false;
  WhileCodeRuns(w, [&] {
    acted = true;
    Viewer()->close();
  });
  w.Menus().codeView->trigger();
  ASSERT_TRUE(WaitFor([&] { return acted && !w.Views().CodeJobRunning() && !w.State().BusyFlag; }, 10000));
  EXPECT_FALSE(Viewer()->isVisible());  // it stays closed
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(ScriptViewsTest, ViewFileInternalShowsTheSelectedEntry) {
  MainWindow& w = StartOnDemo();
  std::size_t row = 0;
  while (row < w.Files().Count() && w.Files().Name(row) != "manual.txt") ++row;
  ASSERT_LT(row, w.Files().Count());
  w.ListView()->selectRow(static_cast<int>(row));
  w.ListView()->setFocus();
  // Ctrl+` on the list views the selected entry. The viewer's text must equal the source file, and
  // the copy extracted under WorkFolder's Copies tree must be listed in TemporaryFiles.
  QTest::keyClick(w.ListView(), Qt::Key_QuoteLeft, Qt::ControlModifier);
  ASSERT_TRUE(WaitFor([&] { return Viewer()->Kind() == ViewKind::File && !w.State().BusyFlag; }));
  EXPECT_EQ(Caption(), "File: manual.txt");
  EXPECT_EQ(ViewerText(), ReadFile(kDemoSources + "files/{app}/docs/manual.txt"));
  const std::string copy = w.State().WorkFolder + "Copies/{app}/docs/manual.txt";
  EXPECT_NE(std::find(w.State().TemporaryFiles.begin(), w.State().TemporaryFiles.end(), copy),
            w.State().TemporaryFiles.end());
  EXPECT_TRUE(w.ListView()->isEnabled());
  EXPECT_TRUE(w.Menus().extractAction->isVisible());

  // Two rows: one file at a time (Msg33).
  w.ListView()->selectAll();
  w.Menus().viewEntryInternally->trigger();
  ASSERT_TRUE(WaitFor([&] { return !messages_.shown.empty(); }));
  EXPECT_EQ(messages_.shown.back().text, w.Texts().Get("Msg33"));
}

TEST_F(ScriptViewsTest, ScriptKeysAndOutsidePrograms) {
  MainWindow& w = StartOnDemo();
  std::vector<std::string> opened;
  std::vector<std::vector<std::string>> started;
  // Both starter hooks are replaced with recorders that return true, so nothing outside runs and
  // the exact path and arguments can be checked.
  w.Services().desktop.starter.openWithDesktop = [&](const std::string& path) {
    opened.push_back(path);
    return true;
  };
  w.Services().desktop.starter.start = [&](const std::vector<std::string>& arguments) {
    started.push_back(arguments);
    return true;
  };
  // The single file that every command handing the script outside writes to.
  const std::string temporary = w.State().WorkFolder + "install_script_tmp.iss";

  QTest::keyClick(w.ListView(), Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(Viewer()->Kind(), ViewKind::Script);

  QTest::keyClick(w.ListView(), Qt::Key_W, Qt::ControlModifier);  // associated program
  ASSERT_EQ(opened, std::vector<std::string>{temporary});
  EXPECT_NE(ReadFile(temporary).find("[Setup]\r\nAppName=Tavrix Demo\r\n"), std::string::npos);

  // No script editor yet: asked whether to assign one (answered No).
  messages_.answers = {MsgResult::No};
  QTest::keyClick(w.ListView(), Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text, w.Texts().Get("Msg44"));
  EXPECT_TRUE(started.empty());

  // "-n %1" is split at the space, and %1 becomes the temporary file's path, giving {"/bin/true",
  // "-n", temporary}.
  w.Settings().editors.ScriptEditorPath = "/bin/true";
  w.Settings().editors.ScriptEditorCmd = "-n %1";
  // The item that runs the editor is the one its caption and Ctrl+S name.
  EXPECT_TRUE(w.Menus().scriptInEditor->text().endsWith("\tCtrl+S"));
  EXPECT_TRUE(w.Menus().scriptInAssociatedProgram->text().endsWith("\tCtrl+W"));
  w.Menus().scriptInEditor->trigger();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0], (std::vector<std::string>{"/bin/true", "-n", temporary}));

  // A missing editor program gives Msg26. The temporary file is still listed exactly once,
  // although three commands have used it.
  w.Settings().editors.ScriptEditorPath = temp_ + "no-such-editor";
  w.Menus().scriptInEditor->trigger();
  EXPECT_EQ(messages_.shown.back().text, w.Texts().Get("Msg26"));
  const auto& temporaryFiles = w.State().TemporaryFiles;
  EXPECT_EQ(std::count(temporaryFiles.begin(), temporaryFiles.end(), temporary), 1);
}

TEST_F(ScriptViewsTest, ViewerFollowsTheOnTopChoiceAndTheNextInstaller) {
  MainWindow& w = StartOnDemo();
  // Index 1 keeps the viewer on top at all times. Index 0 clears the flag at once on the viewer
  // already shown.
  w.Menus().onTopModes[1]->trigger();  // always
  w.Menus().registryView->trigger();
  EXPECT_TRUE(Viewer()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(Viewer()->isVisible());
  w.Menus().onTopModes[0]->trigger();
  EXPECT_FALSE(Viewer()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

  // Another installer: the [Registry] view shown follows it.
  w.OpenFile(std::string(TAVRIX_SAMPLES_DIR) + "/encrypted.exe");
  ASSERT_TRUE(WaitFor([&] { return !w.State().BusyFlag; }));
  EXPECT_EQ(Viewer()->Kind(), ViewKind::Registry);
  EXPECT_EQ(FirstLine(ViewerText()), w.Texts().Get("Msg37"));  // it has no [Registry] section
}

TEST_F(ScriptViewsTest, ViewerAndItsSearchDialogAreOnTopWhileTheMainWindowIsMaximised) {
  MainWindow& w = StartOnDemo();
  // Mode 2 ties the on-top flag to the main window's state. Maximising sets it on the viewer and
  // its search dialog, and restoring clears it. Setting window flags on a shown widget hides it in
  // Qt, so the search dialog must still be visible at its old geometry afterwards.
  w.Menus().onTopModes[2]->trigger();
  w.Menus().scriptInViewer->trigger();
  Viewer()->Search()->show();
  const QRect place = Viewer()->Search()->geometry();
  auto onTop = [](QWidget* window) { return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint); };
  EXPECT_FALSE(onTop(Viewer()));
  EXPECT_FALSE(onTop(Viewer()->Search()));

  w.showMaximized();
  EXPECT_TRUE(onTop(Viewer()));
  EXPECT_TRUE(onTop(Viewer()->Search()));
  EXPECT_TRUE(Viewer()->Search()->isVisible());
  EXPECT_EQ(Viewer()->Search()->geometry(), place);

  w.showNormal();
  EXPECT_FALSE(onTop(Viewer()));
  EXPECT_FALSE(onTop(Viewer()->Search()));
  EXPECT_TRUE(Viewer()->Search()->isVisible());
}

}  // namespace
