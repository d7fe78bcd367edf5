// The main window driven end to end: start-up open of the demo installer through the real
// runner and the stand-in unpacker, the list, the panels, menus, drops and the close.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QKeyEvent>
#include <QKeySequence>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/ui/main_menus.h"
#include "app/ui/main_window.h"
#include "app/ui/readable_icon.h"
#include "app/ui/progress_strip.h"
#include "app/ui/status_bar.h"
#include "app/work_folder.h"
#include "extract/ui/log_window.h"
#include "contents/format_size.h"
#include "contents/ui/file_list_model.h"
#include "settings/settings_file.h"
#include "support/dark_palette.h"
#include "support/icon_fixture.h"
#include "support/port_recorders.h"
#include "support/window_fixture.h"

namespace fs = std::filesystem;
using namespace tavrix;
using tavrix::test::WaitFor;
using tavrix::ui::MainWindow;

namespace {

// Path of the demo installer that StartOnDemo opens and that tests compare against the loaded
// installer, the recent files menu and the saved MRU list.
const std::string kDemo = std::string(TAVRIX_SAMPLES_DIR) + "/demo.exe";

// Windows built on the shared WindowFixture with every message sent to a recorder, so a test reads
// messages_.shown instead of facing a dialog; temp_ and window_ come from the base, and
// window_.reset() drops a window so the next Make reads the settings file afresh.
class MainWindowTest : public test::WindowFixture {
 protected:
  // languagesPath defaults to "-"; the language tests pass a Languages.ini written under temp_
  // instead.
  MainWindow& Make(const std::string& languagesPath = "-") {
    ui::MainWindowSetup setup = WindowSetup(messages_);
    setup.languagesPath = languagesPath;
    return MakeWindow(setup);
  }

  // Starts on the demo installer and waits until its list is in.
  MainWindow& StartOnDemo() {
    MainWindow& w = Make();
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning
    // void; a failed start is recorded and the test goes on with the window.
    EXPECT_TRUE(StartAndWaitForList(w, kDemo));
    return w;
  }

  // Names in the list's current row order, so after a header click they show how the list was
  // sorted.
  std::vector<std::string> Names(MainWindow& w) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < w.Files().Count(); ++i) names.emplace_back(w.Files().Name(i));
    return names;
  }

  // Passed into every WindowSetup; one test also sets onShow to act while a message is up.
  test::MessageRecorder messages_;
};

TEST_F(MainWindowTest, StartUpOpenListsTheDemoWithItsPanels) {
  MainWindow& w = StartOnDemo();
  EXPECT_EQ(w.State().LoadedInstaller, kDemo);
  // The streamed text is only evaluated when the expectation fails, that is when shown is not
  // empty, so front() is never called on an empty vector.
  EXPECT_TRUE(messages_.shown.empty()) << messages_.shown.front().text;
  const std::vector<std::string> names = Names(w);
  EXPECT_NE(std::find(names.begin(), names.end(), "manual.txt"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "DemoApp.exe"), names.end());
  EXPECT_EQ(w.Model()->rowCount(), static_cast<int>(w.Files().Count()));

  ui::MainStatusBar* status = w.StatusPanels();
  EXPECT_EQ(status->Text(0).toStdString(), "Total files: " + std::to_string(w.Files().Count()));
  EXPECT_TRUE(status->Text(1).startsWith("Total size: ")) << status->Text(1).toStdString();
  EXPECT_TRUE(status->Text(6).startsWith("IS: 5.5.0")) << status->Text(6).toStdString();
  EXPECT_EQ(status->Text(4).toStdString(), "Status: ready");

  EXPECT_TRUE(w.Menus().extractButton->isEnabled());
  EXPECT_TRUE(w.Menus().showLog->isEnabled());
  EXPECT_FALSE(w.Menus().stopAction->isVisible());
  EXPECT_TRUE(w.ListView()->isEnabled());
  // Any behaviour other than single-cell selection passes, so a click takes whole rows.
  EXPECT_NE(w.ListView()->selectionBehavior(), QAbstractItemView::SelectItems);
  // The timers the window must create, found by object name, with their intervals in milliseconds.
  const std::pair<const char*, int> timers[] = {{"Timer1", 50}, {"Timer2", 300}, {"Timer3", 1000},
                                                {"Timer4", 500}, {"Timer5", 200}};
  for (const auto& [name, interval] : timers) {
    auto* timer = w.findChild<QTimer*>(name);
    ASSERT_NE(timer, nullptr) << name;
    EXPECT_EQ(timer->interval(), interval) << name;
  }
  EXPECT_FALSE(w.findChild<QTimer*>("Timer3")->isActive());  // the listing stopped it
}

TEST_F(MainWindowTest, CaptionWithNothingOpenIsTheProgramsFixedCaption) {
  // Each caption mode is written to the settings file before a fresh window reads it; with nothing
  // open all three give the same fixed caption.
  for (const char* mode : {"0", "1", "3"}) {
    std::ofstream(temp_ + "tavrix.dat") << "[Options]\nMainWindowTitle=" << mode << "\n";
    MainWindow& w = Make();
    w.Start({});
    EXPECT_EQ(w.windowTitle().toStdString(), "Tavrix v0.9.2") << mode;
    // Destroys the window so the next pass builds a new one from the rewritten file.
    window_.reset();
  }
}

// The log's size is stored at close as LogWidth and LogHeight, with LogZoomed 0 since it was not
// maximised.
TEST_F(MainWindowTest, LogWindowKeepsItsGeometryInTheSettings) {
  MainWindow& w = StartOnDemo();
  w.Menus().showLog->trigger();
  ASSERT_TRUE(w.Log()->isVisible());
  EXPECT_FALSE(w.Log()->TextArea()->toPlainText().isEmpty());  // the runs' raw output
  w.Log()->resize(640, 380);
  w.close();
  const SettingsFile settings(temp_ + "tavrix.dat");
  EXPECT_EQ(settings.ReadSetting("Options", "LogZoomed", ""), "0");
  EXPECT_EQ(settings.ReadSetting("Options", "LogWidth", ""), "640");
  EXPECT_EQ(settings.ReadSetting("Options", "LogHeight", ""), "380");
}

TEST_F(MainWindowTest, StoredLanguageAppliedAtStartOrForgottenWhenUnlisted) {
  const std::string languages = temp_ + "Languages.ini";
  // A language list with one entry in name|code form and a section that renames the extract button
  // by its text key.
  std::ofstream(languages) << "[LangList]\n1=Deutsch|de\n[de]\nMainTbtn2=Entpacken\n";
  SettingsFile settings(temp_ + "tavrix.dat");
  settings.WriteSetting("Options", "CurrentLanguage", "Deutsch|de");
  MainWindow& w = Make(languages);
  w.Start({});
  EXPECT_TRUE(messages_.shown.empty());
  EXPECT_EQ(w.Menus().extractButton->text().toStdString(), "Entpacken");
  EXPECT_EQ(w.Menus().fileButton->text().toStdString(), "&File");  // with its mnemonic
  EXPECT_TRUE(w.Menus().languageItem->isVisible());
  window_.reset();

  // A language the list does not hold: one message naming it, the English caption, and the setting
  // cleared; ReadSetting returning "" rather than the default "?" shows the key is kept with an
  // empty value.
  settings.WriteSetting("Options", "CurrentLanguage", "Français|fr");
  MainWindow& again = Make(languages);
  again.Start({});
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_NE(messages_.shown[0].text.find("Français"), std::string::npos);
  EXPECT_EQ(again.Menus().extractButton->text().toStdString(), "Extract");
  EXPECT_EQ(settings.ReadSetting("Options", "CurrentLanguage", "?"), "");
}

TEST_F(MainWindowTest, HeaderClicksSortAndUnitsSwitchThroughTheModel) {
  MainWindow& w = StartOnDemo();
  QHeaderView* header = w.ListView()->horizontalHeader();
  // Five pixels into the Name column's section, so the click lands on that column whatever its
  // width.
  const QPoint nameColumn(header->sectionViewportPosition(1) + 5, header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, nameColumn);
  std::vector<std::string> names = Names(w);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_EQ(header->sortIndicatorSection(), 1);
  // A second click on the same column reverses the order, so the reversed names must equal the
  // ascending ones.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, nameColumn);
  std::vector<std::string> reversed = Names(w);
  std::reverse(reversed.begin(), reversed.end());
  EXPECT_EQ(reversed, names);

  w.findChild<QAction*>("KB1")->trigger();
  EXPECT_EQ(w.Files().Unit(), SizeUnit::KB);
  EXPECT_TRUE(w.Model()->headerData(2, Qt::Horizontal).toString().endsWith("(KB)"));
  w.close();
  // The KB unit is stored as 2 under ListViewUnits when the window closes.
  EXPECT_EQ(SettingsFile(temp_ + "tavrix.dat").ReadSetting("Options", "ListViewUnits", ""), "2");
}

TEST_F(MainWindowTest, RecentFilesMenuAfterOpening) {
  MainWindow& w = StartOnDemo();
  QMenu* recent = w.findChild<QMenu*>("Recentfiles1");
  ASSERT_NE(recent, nullptr);
  const QList<QAction*> items = recent->actions();
  // One opened file plus three fixed items: a separator and two commands whose captions come from
  // the texts MainMmA4 and MainMmA5.
  ASSERT_EQ(items.size(), 4);
  EXPECT_TRUE(items[0]->objectName().startsWith("r_name_"));
  EXPECT_EQ(items[0]->text().toStdString(), kDemo);
  EXPECT_EQ(items[1]->objectName(), "r_name_func0");
  EXPECT_TRUE(items[1]->isSeparator());
  EXPECT_EQ(items[2]->objectName(), "r_name_func1");
  EXPECT_EQ(items[2]->text().toStdString(), w.Texts().Get("MainMmA4"));
  EXPECT_EQ(items[3]->objectName(), "r_name_func2");
  EXPECT_EQ(items[3]->text().toStdString(), w.Texts().Get("MainMmA5"));

  // Saved at close and read back at the next start.
  window_->close();
  window_.reset();
  MainWindow& again = Make();
  again.Start({});
  QMenu* reloaded = again.findChild<QMenu*>("Recentfiles1");
  ASSERT_EQ(reloaded->actions().size(), 4);
  EXPECT_EQ(reloaded->actions()[0]->text().toStdString(), kDemo);
}

TEST_F(MainWindowTest, NonInstallerIsRefusedWithMsg48) {
  MainWindow& w = Make();
  w.Start({});
  const std::string text = temp_ + "notes.exe";
  std::ofstream(text) << "just text, no installer here\n";
  // The file has an .exe name but text content, so it is refused with Msg48 and an OK button only;
  // the open folder is still remembered as LastOpenDir.
  w.OpenFile(text);
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text, w.Texts().Get("Msg48"));
  EXPECT_EQ(messages_.shown[0].buttons, MsgButton::Ok);
  EXPECT_TRUE(w.State().LoadedInstaller.empty());
  EXPECT_FALSE(w.State().BusyFlag);
  EXPECT_EQ(w.Files().Count(), 0u);
  EXPECT_EQ(w.Settings().LastOpenDir, temp_);
}

TEST_F(MainWindowTest, DropsRefusedWhileBusyAndForOtherTypes) {
  MainWindow& w = Make();
  w.Start({});
  const std::string msi = temp_ + "setup.msi";
  std::ofstream(msi) << "x";
  // A .msi drop is refused with Msg23 without opening anything.
  w.DropFiles({msi});
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text, w.Texts().Get("Msg23"));

  // With BusyFlag set, even the demo installer is refused with Msg22 and the list stays empty.
  w.State().BusyFlag = true;
  w.DropFiles({kDemo});
  ASSERT_EQ(messages_.shown.size(), 2u);
  EXPECT_EQ(messages_.shown[1].text, w.Texts().Get("Msg22"));
  EXPECT_EQ(w.Files().Count(), 0u);
  w.State().BusyFlag = false;
}

TEST_F(MainWindowTest, MenusWhileBusyKeepOnlyExit) {
  MainWindow& w = StartOnDemo();
  ui::MainMenus& m = w.Menus();
  w.State().BusyFlag = true;
  // The menus' enabled state is read as they are about to show, so the test emits aboutToShow by
  // hand; while busy only Exit and shell integration stay enabled.
  emit m.fileMenu->aboutToShow();
  emit m.optionsMenu->aboutToShow();
  EXPECT_FALSE(m.openInstaller->isEnabled());
  EXPECT_FALSE(m.findInstallers->isEnabled());
  EXPECT_FALSE(m.recentFiles->isEnabled());
  EXPECT_TRUE(m.exitProgram->isEnabled());
  EXPECT_FALSE(m.generalOptions->isEnabled());
  EXPECT_FALSE(m.listDisplay->isEnabled());
  EXPECT_TRUE(m.shellIntegration->isEnabled());
  w.State().BusyFlag = false;
  emit m.fileMenu->aboutToShow();
  EXPECT_TRUE(m.openInstaller->isEnabled());
  EXPECT_TRUE(m.recentFiles->isEnabled());
}

TEST_F(MainWindowTest, CtrlOIsIgnoredInTheSearchBox) {
  MainWindow& w = Make();
  w.Start({});
  int dialogs = 0;
  // The open dialog is replaced by a function that counts calls and checks the filter lists both
  // the .exe and the -0.bin patterns; returning an empty path opens nothing.
  w.SetOpenDialog([&](const QString&, const QString& filter) {
    ++dialogs;
    EXPECT_TRUE(filter.contains("(*.exe)"));
    EXPECT_TRUE(filter.contains("(*-0.bin)"));
    return QString();
  });
  // Ctrl+F on the list opens the search bar, Panel1, and a second Ctrl+F from the search box
  // closes it.
  QTest::keyClick(w.ListView(), Qt::Key_F, Qt::ControlModifier);
  ASSERT_FALSE(w.findChild<QWidget*>("Panel1")->isHidden());
  w.SearchBox()->setFocus();
  ASSERT_TRUE(WaitFor([&] { return w.SearchBox()->hasFocus(); }, 2000));
  // Ctrl+O typed into the search box must not reach the open command; processEvents lets any
  // queued shortcut run before the count is read.
  QTest::keyClick(w.SearchBox(), Qt::Key_O, Qt::ControlModifier);
  QCoreApplication::processEvents();
  EXPECT_EQ(dialogs, 0);

  QTest::keyClick(w.SearchBox(), Qt::Key_F, Qt::ControlModifier);  // closes the bar
  EXPECT_TRUE(w.findChild<QWidget*>("Panel1")->isHidden());
  QTest::keyClick(w.ListView(), Qt::Key_O, Qt::ControlModifier);
  EXPECT_TRUE(WaitFor([&] { return dialogs == 1; }, 2000));
}

TEST_F(MainWindowTest, CloseSavesSettingsAndDeletesTheWorkFolder) {
  MainWindow& w = StartOnDemo();
  const std::string work = w.State().WorkFolder;
  ASSERT_FALSE(work.empty());
  // rfind with a start of 0 is a starts-with test: the work folder lies inside the work area under
  // temp_.
  EXPECT_EQ(work.rfind(WorkArea(temp_) + "/", 0), 0u) << work;
  EXPECT_TRUE(fs::is_directory(work));
  w.resize(700, 450);
  EXPECT_TRUE(w.close());
  // Close removes the work folder and the work area itself, and stores the window width and the
  // demo as the first MRU entry.
  EXPECT_FALSE(fs::exists(work));
  EXPECT_FALSE(fs::exists(WorkArea(temp_)));
  const SettingsFile settings(temp_ + "tavrix.dat");
  EXPECT_EQ(settings.ReadSetting("Options", "MainWidth", ""), "700");
  EXPECT_EQ(settings.ReadSetting("MRUList", "0", ""), kDemo);
}

TEST_F(MainWindowTest, GivenWorkFolderOutsideTheWorkAreaSurvivesTheClose) {
  const std::string mine = temp_ + "my-folder/";
  fs::create_directories(mine);
  std::ofstream(mine + "code.txt") << "keep me";
  MainWindow& w = Make();
  // The third argument names the work folder; the window uses it as given, and since it lies
  // outside the work area the close leaves its files in place.
  w.Start({kDemo, "", "-WDir:" + mine});
  ASSERT_TRUE(WaitFor([&] { return w.Files().Count() > 0 && !w.State().BusyFlag; }));
  EXPECT_EQ(w.State().WorkFolder, mine);
  EXPECT_TRUE(w.close());
  EXPECT_TRUE(fs::exists(mine + "code.txt"));
}

// --- Faults found when the window was used as a user would -------------------------

// One key event as the desktop sends it.
struct KeyStep {
  // Event type, key and modifiers as a desktop sends them; autoRepeat marks the repeated events of
  // a held key.
  QEvent::Type type;
  int key;
  Qt::KeyboardModifiers modifiers;
  bool autoRepeat = false;
};

struct KeyCase {
  const char* name;
  std::vector<KeyStep> steps;
  // How many times the open dialog must be shown for the sequence.
  int opens;  // Open dialogs shown
};

// Building blocks for the cases below: Ctrl pressed and released, and O pressed and released with
// Ctrl held, once plainly and once as auto-repeat.
const KeyStep kCtrlDown{QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier};
const KeyStep kCtrlUp{QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier};
const KeyStep kODown{QEvent::KeyPress, Qt::Key_O, Qt::ControlModifier};
const KeyStep kOUp{QEvent::KeyRelease, Qt::Key_O, Qt::ControlModifier};
const KeyStep kORepeatUp{QEvent::KeyRelease, Qt::Key_O, Qt::ControlModifier, true};
const KeyStep kORepeatDown{QEvent::KeyPress, Qt::Key_O, Qt::ControlModifier, true};

// Each sequence must open the dialog at most once, and only on a Ctrl+O press without Alt.
const KeyCase kKeyCases[] = {
    {"PressAndReleaseInOrder", {kCtrlDown, kODown, kOUp, kCtrlUp}, 1},
    // xdotool key ctrl+o, or a quick hand: Ctrl is let go before the letter.
    {"CtrlReleasedFirst", {kCtrlDown, kODown, kCtrlUp, {QEvent::KeyRelease, Qt::Key_O, Qt::NoModifier}}, 1},
    // A held key: X11 and Wayland repeat release and press pairs.
    {"HeldKeyActsOnce", {kCtrlDown, kODown, kORepeatUp, kORepeatDown, kORepeatUp, kORepeatDown, kOUp, kCtrlUp}, 1},
    {"ReleaseAloneDoesNothing", {kOUp}, 0},
    {"CtrlAltDoesNothing", {{QEvent::KeyPress, Qt::Key_O, Qt::ControlModifier | Qt::AltModifier}}, 0},
};

// Parameterised over kKeyCases, with a plain window made through MainWindowTest.
class ShortcutKeys : public MainWindowTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ShortcutKeys, ActOnThePressOnce) {
  MainWindow& w = Make();
  w.Start({});
  int opens = 0;
  w.SetOpenDialog([&](const QString&, const QString&) {
    ++opens;
    return QString();
  });
  for (const KeyStep& step : GetParam().steps) {
    // Each event is sent straight to the list view and the queue is run after it, so handling
    // queued by one event runs before the next arrives.
    QKeyEvent event(step.type, step.key, step.modifiers, QString(), step.autoRepeat);
    QCoreApplication::sendEvent(w.ListView(), &event);
    QCoreApplication::processEvents();
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(opens, GetParam().opens);
}

// Each instance is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(Table, ShortcutKeys, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, DropDownMenusOpenFromTheKeyboard) {
  MainWindow& w = Make();
  w.Start({});
  ui::MainMenus& m = w.Menus();
  // Alt plus the first letter opens each drop-down button; the Exit button has no mnemonic at all.
  const std::pair<QToolButton*, int> mnemonics[] = {
      {m.fileButton, Qt::Key_F}, {m.viewButton, Qt::Key_V}, {m.optionsButton, Qt::Key_O}, {m.helpButton, Qt::Key_H}};
  for (const auto& [button, key] : mnemonics)
    EXPECT_EQ(QKeySequence::mnemonic(button->text()), QKeySequence(Qt::ALT | key)) << button->text().toStdString();
  EXPECT_EQ(QKeySequence::mnemonic(m.exitButton->text()), QKeySequence());  // Alt+X stays consumed

  bool shown = false;
  // The outer zero-delay timer fires once the event loop runs, which may be inside the loop of the
  // menu F10 opens; the inner 100 ms gives the menu time to show, then records its visibility and
  // closes it so that loop returns.
  QTimer::singleShot(0, &w, [&] {
    QTimer::singleShot(100, &w, [&] {
      shown = m.fileMenu->isVisible();
      m.fileMenu->close();
    });
  });
  QKeyEvent f10(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
  QCoreApplication::sendEvent(w.ListView(), &f10);
  EXPECT_TRUE(WaitFor([&] { return shown; }, 5000));
}

TEST_F(MainWindowTest, SelectionCountsComeFromTheRanges) {
  MainWindow& w = StartOnDemo();
  std::size_t dlls = 0, all = w.Files().Count();
  std::uint64_t dllBytes = 0;
  // Counts the .dll entries case-insensitively and sums their bytes, to compare with what
  // selecting by type reports.
  for (std::size_t i = 0; i < all; ++i)
    if (QString::fromStdString(std::string(w.Files().Name(i))).endsWith(".dll", Qt::CaseInsensitive)) {
      ++dlls;
      dllBytes += w.Files().Bytes(i);
    }
  ASSERT_GT(dlls, 0u);
  QAction* byType = nullptr;
  for (QAction* a : w.Menus().selectTypeMenu->actions())
    if (a->text() == ".dll") byType = a;
  ASSERT_NE(byType, nullptr);
  auto panel = [&](int i) { return w.StatusPanels()->Text(i).toStdString(); };
  // The ".dll" item of the select-by-type menu selects those rows; panels 2 and 3 show their count
  // and size in the mixed unit.
  byType->trigger();
  EXPECT_EQ(w.CurrentMenuState().selectedRows, static_cast<int>(dlls));
  EXPECT_EQ(panel(2), "Selected files: " + std::to_string(dlls));
  EXPECT_EQ(panel(3), "Selected size: " + FormatSize(dllBytes, SizeUnit::Mixed));
  EXPECT_EQ(w.ListView()->selectionModel()->selectedRows().size(), static_cast<qsizetype>(dlls));
  // Inverting leaves all minus the .dll rows, in the menu state and in the view alike.
  w.Menus().invertSelection->trigger();
  EXPECT_EQ(w.CurrentMenuState().selectedRows, static_cast<int>(all - dlls));
  EXPECT_EQ(w.ListView()->selectionModel()->selectedRows().size(), static_cast<qsizetype>(all - dlls));
  // A click on one row: one row, the view's own selection counted.
  w.ListView()->selectRow(0);
  EXPECT_EQ(w.CurrentMenuState().selectedRows, 1);
  EXPECT_EQ(w.CurrentMenuState().selectedName, std::string(w.Files().Name(0)));
  w.Menus().selectAll->trigger();
  EXPECT_EQ(panel(2), "Selected files: " + std::to_string(all));
}

// The widths of Path, Size and Date come back at start (a damaged one takes its default)
// and are saved at close; Name fills the rest of the list.
TEST_F(MainWindowTest, ColumnWidthsComeBackAndNameFillsTheList) {
  // Stored widths for the four columns; the Name value x is unreadable and 99999999 out of range,
  // so the Date column takes its default of 120 while Path and Size keep 150 and 60.
  std::ofstream(temp_ + "tavrix.dat") << "[Options]\nColumnsWidth=150,x,60,99999999\n";
  MainWindow& w = Make();
  w.Start({});
  w.resize(900, 500);
  QCoreApplication::processEvents();
  QHeaderView* header = w.ListView()->horizontalHeader();
  EXPECT_EQ(header->sectionSize(0), 150);
  EXPECT_EQ(header->sectionSize(2), 60);
  EXPECT_EQ(header->sectionSize(3), 120);
  EXPECT_EQ(header->length(), w.ListView()->viewport()->width());
  // Widening Path to 210 before the close must be saved, with Size and Date written back as 60 and
  // 120 and the line ended by CR LF.
  header->resizeSection(0, 210);
  w.close();
  const std::string saved = test::ReadFile(temp_ + "tavrix.dat");
  EXPECT_NE(saved.find("ColumnsWidth=210,"), std::string::npos) << saved;
  EXPECT_NE(saved.find(",60,120\r\n"), std::string::npos) << saved;
}

// The choice of locale dates is an item of List display, off by default and remembered.
TEST_F(MainWindowTest, LocaleDatesAreAChoiceKeptInTheSettings) {
  {
    MainWindow& w = Make();
    EXPECT_FALSE(w.Menus().localeDates->isChecked());
    EXPECT_FALSE(w.Model()->LocaleDates());
    w.Menus().localeDates->trigger();
    EXPECT_TRUE(w.Model()->LocaleDates());
    w.close();
    window_.reset();
  }
  // The choice is stored as ListViewLocaleDates=1 at close and ticked again in the next window.
  EXPECT_NE(test::ReadFile(temp_ + "tavrix.dat").find("ListViewLocaleDates=1"), std::string::npos);
  MainWindow& w = Make();
  EXPECT_TRUE(w.Menus().localeDates->isChecked());
  EXPECT_TRUE(w.Model()->LocaleDates());
}

TEST_F(MainWindowTest, SavedSettingsApplyAtStart) {
  struct Case {
    const char* settings;
    QAbstractItemView::SelectionMode mode;
    int stripHeight;
  } cases[] = {
      {"[Options]\nSelectionMode=1\n", QAbstractItemView::MultiSelection, 8},  // clicks toggle at once
      {"[Options]\nSelectionMode=0\n[Custom]\nMainGaugeHeight=0\n", QAbstractItemView::ExtendedSelection, 5},
      {"[Custom]\nMainGaugeHeight=10\n", QAbstractItemView::ExtendedSelection, 14},
  };
  for (const Case& c : cases) {
    std::ofstream(temp_ + "tavrix.dat") << c.settings;
    MainWindow& w = Make();
    EXPECT_EQ(w.ListView()->selectionMode(), c.mode) << c.settings;
    auto* strip = w.findChild<ui::ProgressStrip*>();
    ASSERT_NE(strip, nullptr);
    // The strip is measured while active: 8 pixels with no stored gauge height, 5 with
    // MainGaugeHeight 0 and 14 with 10.
    strip->SetActive(true);
    EXPECT_EQ(strip->height(), c.stripHeight) << c.settings;
    window_.reset();
  }
}

TEST_F(MainWindowTest, WindowHasItsIconLeastSizeAndDescribedFilters) {
  MainWindow& w = Make();
  w.Start({});
  EXPECT_FALSE(w.windowIcon().isNull());
  // Shrinking to 50 by 50 leaves the window at its least size, which must still hold the whole
  // Version panel of the status bar.
  w.resize(50, 50);
  QCoreApplication::processEvents();
  ui::MainStatusBar* status = w.StatusPanels();
  EXPECT_GE(status->width(), status->PanelRect(StatusPanel::Version).right());
  // A status longer than the bar shortens on it; the window keeps its width.
  const int least = w.width();
  // A 300-character status must not widen the window; the bar shortens the text instead.
  status->SetText(StatusPanel::Activity, "Status: " + QString(300, 'x'));
  QCoreApplication::processEvents();
  EXPECT_EQ(w.width(), least);
  EXPECT_GE(status->width(), status->PanelRect(StatusPanel::Version).right());
  QString filter;
  w.SetOpenDialog([&](const QString&, const QString& given) {
    filter = given;
    return QString();
  });
  w.Menus().openInstaller->trigger();
  EXPECT_TRUE(WaitFor([&] { return !filter.isEmpty(); }, 2000));
  // Two filter parts split on ";;", each starting with a description rather than an unknown name
  // or a bare pattern.
  const QStringList parts = filter.split(";;");
  ASSERT_EQ(parts.size(), 2);
  for (const QString& part : parts) {
    EXPECT_FALSE(part.startsWith("unknown", Qt::CaseInsensitive)) << part.toStdString();
    EXPECT_FALSE(part.startsWith(" (")) << part.toStdString();
  }
}

// While an installer is open the title bar shows its own icon; one without an icon, like
// the demo, shows the program's.
TEST_F(MainWindowTest, TitleBarShowsTheOpenInstallersOwnIcon) {
  MainWindow& w = StartOnDemo();
  // The demo carries no icon, so the window shows the application's own icon, compared by cache
  // key.
  EXPECT_EQ(w.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());

  const std::string withIcon = temp_ + "with-icon.exe";
  // An executable with one 48-pixel icon filled with ARGB 0xFF10E020, so its centre pixel reads as
  // RGB 10, E0, 20.
  test::WriteFile(withIcon, tavrix::testing::BuildPeWithIcons({{48, 32, 1, tavrix::testing::BitmapIconImage(48, 0xFF10E020u)}}));
  w.State().LoadedInstaller = withIcon;
  // Setting the title picks the icon of the installer named in LoadedInstaller, so the state is
  // changed first.
  w.SetWindowTitle("with-icon.exe - Tavrix");
  const QImage shown = w.windowIcon().pixmap(48, 48).toImage();
  ASSERT_FALSE(shown.isNull());
  EXPECT_EQ(shown.pixelColor(24, 24), QColor(0x10, 0xE0, 0x20));

  w.State().LoadedInstaller = kDemo;
  w.SetWindowTitle("demo.exe - Tavrix");
  EXPECT_EQ(w.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
}

// The style's toolbar icons are dark glyphs; on a dark theme they turn light, also when
// the theme changes while the window is open.
TEST_F(MainWindowTest, ToolbarIconsStayVisibleOnADarkPalette) {
  MainWindow& w = Make();
  // The dark palette is set after the window exists, so the check also covers a theme change while
  // it is open; each toolbar icon needs a contrast of at least 3 on the window colour.
  const test::DarkPaletteScope dark;
  QCoreApplication::processEvents();
  const QColor background = test::DarkPalette().color(QPalette::Window);
  const ui::MainMenus& m = w.Menus();
  for (QToolButton* button : {m.fileButton, m.extractButton, m.stopButton, m.viewButton, m.optionsButton,
                              m.helpButton, m.exitButton}) {
    EXPECT_GE(ui::IconContrast(button->icon(), background), 3.0) << button->objectName().toStdString();
  }
}

TEST_F(MainWindowTest, DefaultLanguageIsTickedWhenNoneIsChosen) {
  const std::string languages = temp_ + "Languages.ini";
  std::ofstream(languages) << "[LangList]\n1=Deutsch|de\n[de]\nMainTbtn2=Entpacken\n";
  MainWindow& w = Make(languages);
  w.Start({});
  // With no CurrentLanguage stored, the default language item is the one ticked.
  auto* byDefault = w.findChild<QAction*>("DefaultLanguage");
  ASSERT_NE(byDefault, nullptr);
  EXPECT_TRUE(byDefault->isChecked());
}

TEST_F(MainWindowTest, MissingFileOnTheCommandLineIsNamed) {
  MainWindow& w = Make();
  w.Start({temp_ + "gone.exe"});
  ASSERT_EQ(messages_.shown.size(), 1u);
  // The message names the missing path in full, and nothing is loaded.
  EXPECT_NE(messages_.shown[0].text.find(temp_ + "gone.exe"), std::string::npos);
  EXPECT_TRUE(w.State().LoadedInstaller.empty());
}

// Without a recorder: the real dialog, owned by the window and in the program's font.
TEST_F(MainWindowTest, MessagesAreOwnedByTheWindowAndUseTheProgramsFont) {
  // A setup without a message port, so the window shows its real modal dialog.
  ui::MainWindowSetup setup;
  setup.programFolder = std::string(TAVRIX_BIN_DIR) + "/";
  setup.settingsPath = temp_ + "tavrix.dat";
  setup.tempFolder = temp_;
  setup.languagesPath = "-";
  window_ = std::make_unique<MainWindow>(setup);
  QWidget* owner = nullptr;
  QFont font;
  bool seen = false;
  QTimer poll;
  poll.setInterval(10);
  // Polls every 10 ms for the first modal widget, records its parent and font, and closes it so
  // Start can return.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (QWidget* modal = QApplication::activeModalWidget(); modal && !seen) {
      seen = true;
      owner = modal->parentWidget();
      font = modal->font();
      modal->close();
    }
  });
  poll.start();
  // The message is shown modally inside Start and the poll fires within its event loop, which is
  // why seen can be asserted straight after the call.
  window_->Start({temp_ + "gone.exe"});
  ASSERT_TRUE(seen);
  EXPECT_EQ(owner, window_.get());
  EXPECT_EQ(font, QApplication::font());
}

TEST_F(MainWindowTest, LogShownByAMessagesLogButtonTakesItsSavedPlace) {
  std::ofstream(temp_ + "tavrix.dat") << "[Options]\nLogLeft=40\nLogTop=30\nLogWidth=500\nLogHeight=300\n";
  MainWindow& w = Make();
  w.Start({});
  // Shown with the position and size stored in the settings, not a default place.
  w.Log()->Show();  // what the runner calls for the Log button
  EXPECT_EQ(w.Log()->size(), QSize(500, 300));
  EXPECT_EQ(w.Log()->pos(), QPoint(40, 30));
}

TEST_F(MainWindowTest, LogFollowsTheOnTopChoiceOnEveryShow) {
  std::ofstream(temp_ + "tavrix.dat") << "[Options]\nChildWindowsOnTop=1\n";
  MainWindow& w = Make();
  w.Start({});
  // The stay-on-top flag is read on each Show, so a mode chosen while the log is closed applies at
  // the next Show.
  auto onTop = [&] { return w.Log()->windowFlags().testFlag(Qt::WindowStaysOnTopHint); };
  w.Log()->Show();  // what the runner calls for a failure message's Log button
  EXPECT_TRUE(onTop());
  w.Log()->close();
  w.Menus().onTopModes[0]->trigger();  // while the log is closed
  w.Log()->Show();
  EXPECT_FALSE(onTop());
  w.Log()->close();
  // Mode 2 keeps the log on top only while the main window is maximised, so the flag must match
  // isMaximized.
  w.Menus().onTopModes[2]->trigger();  // only while the main window is maximised
  w.Log()->Show();
  EXPECT_EQ(onTop(), w.isMaximized());
  EXPECT_TRUE(w.Log()->isVisible());
}

TEST_F(MainWindowTest, CloseDuringAStartUpMessageEndsTheStartUp) {
  // A stored language absent from the list, so Start shows a message before opening the demo.
  SettingsFile(temp_ + "tavrix.dat").WriteSetting("Options", "CurrentLanguage", "Gone|xx");
  std::ofstream(temp_ + "Languages.ini") << "[LangList]\n1=Deutsch|de\n";
  MainWindow& w = Make(temp_ + "Languages.ini");
  // Closing the window while that message is up must end the start-up: one message, nothing
  // loaded, no work area made, and the settings file still written.
  messages_.onShow = [&](const MessageRequest&) { w.close(); };  // a termination signal meanwhile
  w.Start({kDemo});
  ASSERT_EQ(messages_.shown.size(), 1u);  // the language's message, and nothing after it
  EXPECT_TRUE(w.Closed());
  EXPECT_TRUE(w.State().LoadedInstaller.empty());
  EXPECT_FALSE(fs::exists(WorkArea(temp_)));  // no work folder made after the close
  EXPECT_TRUE(fs::exists(temp_ + "tavrix.dat"));
}

TEST_F(MainWindowTest, KilledListingIsNotShownAsComplete) {
  const std::string folder = temp_ + "program/";
  fs::create_directories(folder);
  const std::string bin = std::string(TAVRIX_BIN_DIR) + "/";
  // Half a listing, then the unpacker dies; everything else is the stand-in's.
  std::ofstream(folder + "innounp.exe")
      << "#!/bin/sh\ncase \"$1\" in\n  -v) printf '; Version detected: 5500\\nSize        Time              Filename\\n"
         "       531  2015.03.11 08:27  install_script.iss\\n'; kill -9 $$ ;;\n  *) exec \""
      << bin << "innounp.exe\" \"$@\" ;;\nesac\n";
  // Makes the script executable so the runner can start it.
  chmod((folder + "innounp.exe").c_str(), 0755);
  MainWindow& w = MakeWindow(WindowSetup(messages_, folder));
  w.Start({kDemo});
  ASSERT_TRUE(WaitFor([&] { return !w.State().BusyFlag; }));
  ASSERT_EQ(messages_.shown.size(), 1u);
  // A killed listing is an unpacker error naming signal 9, with OK and Log buttons; no entries are
  // kept, Extract stays disabled and the total panel shows a dash.
  EXPECT_EQ(messages_.shown[0].kind, MsgKind::UnpackerError);
  EXPECT_EQ(messages_.shown[0].buttons, MsgButton::Ok | MsgButton::Abort);  // OK and Log
  EXPECT_NE(messages_.shown[0].text.find("signal 9"), std::string::npos);
  EXPECT_EQ(w.Files().Count(), 0u);
  EXPECT_FALSE(w.Menus().extractButton->isEnabled());
  EXPECT_EQ(w.StatusPanels()->Text(0).toStdString(), "Total files: -");
}

}  // namespace
