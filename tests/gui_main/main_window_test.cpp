// The main window driven end to end: start-up open of the demo installer through the real
// runner and the stand-in unpacker, the list, the panels, menus, drops and the close.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <fstream>

#include "app/ui/main_menus.h"
#include "app/ui/main_window.h"
#include "app/ui/status_bar.h"
#include "app/work_folder.h"
#include "extract/ui/log_window.h"
#include "contents/ui/file_list_model.h"
#include "settings/settings_file.h"
#include "support/port_recorders.h"

namespace fs = std::filesystem;
using namespace tavrix;
using tavrix::ui::MainWindow;

namespace {

const std::string kDemo = std::string(TAVRIX_SAMPLES_DIR) + "/demo.exe";

template <typename Condition>
bool WaitFor(Condition condition, int milliseconds = 15000) {
  QDeadlineTimer deadline(milliseconds);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tavrix-mainwindow-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    temp_ = std::string(pattern) + "/";
  }
  void TearDown() override {
    if (window_) window_->close();
    window_.reset();
    fs::remove_all(temp_);
  }

  MainWindow& Make(const std::string& languagesPath = "-") {
    ui::MainWindowSetup setup;
    setup.programFolder = std::string(TAVRIX_BIN_DIR) + "/";
    setup.settingsPath = temp_ + "tavrix.dat";
    setup.tempFolder = temp_;
    setup.languagesPath = languagesPath;
    setup.messages = &messages_;
    window_ = std::make_unique<MainWindow>(setup);
    return *window_;
  }

  // Starts on the demo installer and waits until its list is in.
  MainWindow& StartOnDemo() {
    MainWindow& w = Make();
    w.Start({kDemo});
    EXPECT_TRUE(WaitFor([&] { return w.Files().Count() > 0 && !w.State().BusyFlag; }));
    return w;
  }

  std::vector<std::string> Names(MainWindow& w) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < w.Files().Count(); ++i) names.emplace_back(w.Files().Name(i));
    return names;
  }

  std::string temp_;
  test::MessageRecorder messages_;
  std::unique_ptr<MainWindow> window_;
};

TEST_F(MainWindowTest, StartUpOpenListsTheDemoWithItsPanels) {
  MainWindow& w = StartOnDemo();
  EXPECT_EQ(w.State().LoadedInstaller, kDemo);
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
  EXPECT_TRUE(w.Menus().log1->isEnabled());
  EXPECT_FALSE(w.Menus().stopAction->isVisible());
  EXPECT_TRUE(w.ListView()->isEnabled());
  EXPECT_NE(w.ListView()->selectionBehavior(), QAbstractItemView::SelectItems);
  const std::pair<const char*, int> timers[] = {{"Timer1", 50}, {"Timer2", 300}, {"Timer3", 1000},
                                                {"Timer4", 500}, {"Timer5", 200}};
  for (const auto& [name, interval] : timers) {
    auto* timer = w.findChild<QTimer*>(name);
    ASSERT_NE(timer, nullptr) << name;
    EXPECT_EQ(timer->interval(), interval) << name;
  }
  EXPECT_FALSE(w.findChild<QTimer*>("Timer3")->isActive());  // the listing stopped it
}

TEST_F(MainWindowTest, LogWindowKeepsItsGeometryInTheSettings) {
  MainWindow& w = StartOnDemo();
  w.Menus().log1->trigger();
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
  std::ofstream(languages) << "[LangList]\n1=Deutsch|de\n[de]\nMainTbtn2=Entpacken\n";
  SettingsFile settings(temp_ + "tavrix.dat");
  settings.WriteSetting("Options", "CurrentLanguage", "Deutsch|de");
  MainWindow& w = Make(languages);
  w.Start({});
  EXPECT_TRUE(messages_.shown.empty());
  EXPECT_EQ(w.Menus().extractButton->text().toStdString(), "Entpacken");
  EXPECT_EQ(w.Menus().fileButton->text().toStdString(), "File");
  EXPECT_TRUE(w.Menus().language1->isVisible());
  window_.reset();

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
  const QPoint nameColumn(header->sectionViewportPosition(1) + 5, header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, nameColumn);
  std::vector<std::string> names = Names(w);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_EQ(header->sortIndicatorSection(), 1);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, nameColumn);
  std::vector<std::string> reversed = Names(w);
  std::reverse(reversed.begin(), reversed.end());
  EXPECT_EQ(reversed, names);

  w.findChild<QAction*>("KB1")->trigger();
  EXPECT_EQ(w.Files().Unit(), SizeUnit::KB);
  EXPECT_TRUE(w.Model()->headerData(2, Qt::Horizontal).toString().endsWith("(KB)"));
  w.close();
  EXPECT_EQ(SettingsFile(temp_ + "tavrix.dat").ReadSetting("Options", "ListViewUnits", ""), "2");
}

TEST_F(MainWindowTest, RecentFilesMenuAfterOpening) {
  MainWindow& w = StartOnDemo();
  QMenu* recent = w.findChild<QMenu*>("Recentfiles1");
  ASSERT_NE(recent, nullptr);
  const QList<QAction*> items = recent->actions();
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
  w.DropFiles({msi});
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text, w.Texts().Get("Msg23"));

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
  emit m.fileMenu->aboutToShow();
  emit m.optionsMenu->aboutToShow();
  EXPECT_FALSE(m.open1->isEnabled());
  EXPECT_FALSE(m.researcher1->isEnabled());
  EXPECT_FALSE(m.recentfiles1->isEnabled());
  EXPECT_TRUE(m.exit1->isEnabled());
  EXPECT_FALSE(m.innounp1->isEnabled());
  EXPECT_FALSE(m.list1->isEnabled());
  EXPECT_TRUE(m.shellintegration1->isEnabled());
  w.State().BusyFlag = false;
  emit m.fileMenu->aboutToShow();
  EXPECT_TRUE(m.open1->isEnabled());
  EXPECT_TRUE(m.recentfiles1->isEnabled());
}

TEST_F(MainWindowTest, CtrlOIsIgnoredInTheSearchBox) {
  MainWindow& w = Make();
  w.Start({});
  int dialogs = 0;
  w.SetOpenDialog([&](const QString&, const QString& filter) {
    ++dialogs;
    EXPECT_TRUE(filter.contains("(*.exe)"));
    EXPECT_TRUE(filter.contains("(*-0.bin)"));
    return QString();
  });
  QTest::keyRelease(w.ListView(), Qt::Key_F, Qt::ControlModifier);
  ASSERT_FALSE(w.findChild<QWidget*>("Panel1")->isHidden());
  w.SearchBox()->setFocus();
  ASSERT_TRUE(WaitFor([&] { return w.SearchBox()->hasFocus(); }, 2000));
  QTest::keyRelease(w.SearchBox(), Qt::Key_O, Qt::ControlModifier);
  QCoreApplication::processEvents();
  EXPECT_EQ(dialogs, 0);

  QTest::keyRelease(w.SearchBox(), Qt::Key_F, Qt::ControlModifier);  // closes the bar
  EXPECT_TRUE(w.findChild<QWidget*>("Panel1")->isHidden());
  QTest::keyRelease(w.ListView(), Qt::Key_O, Qt::ControlModifier);
  EXPECT_TRUE(WaitFor([&] { return dialogs == 1; }, 2000));
}

TEST_F(MainWindowTest, CloseSavesSettingsAndDeletesTheWorkFolder) {
  MainWindow& w = StartOnDemo();
  const std::string work = w.State().WorkFolder;
  ASSERT_FALSE(work.empty());
  EXPECT_EQ(work.rfind(WorkArea(temp_) + "/", 0), 0u) << work;
  EXPECT_TRUE(fs::is_directory(work));
  w.resize(700, 450);
  EXPECT_TRUE(w.close());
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
  w.Start({kDemo, "", "-WDir:" + mine});
  ASSERT_TRUE(WaitFor([&] { return w.Files().Count() > 0 && !w.State().BusyFlag; }));
  EXPECT_EQ(w.State().WorkFolder, mine);
  EXPECT_TRUE(w.close());
  EXPECT_TRUE(fs::exists(mine + "code.txt"));
}

}  // namespace
