// A menu of the program held open during the open of a large installer: the unpacker's
// output still reaches the log, the list still fills and the progress strip moves, and
// Stop takes effect, all from the menu's own event loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/ui/main_menus.h"
#include "app/ui/main_window.h"
#include "app/ui/progress_strip.h"
#include "app/ui/status_bar.h"
#include "extract/ui/log_window.h"
#include "support/port_recorders.h"
#include "support/window_fixture.h"

namespace fs = std::filesystem;
using namespace tavrix;
using tavrix::test::WaitFor;
using tavrix::ui::MainWindow;

namespace {

const std::string kBin = std::string(TAVRIX_BIN_DIR) + "/";
const std::string kDemo = std::string(TAVRIX_SAMPLES_DIR) + "/demo.exe";

struct MenuCase {
  const char* name;
  const char* activityKey;  // the step during which the menu is opened
  int files;                // lines of the replayed listing
  const char* replay;       // how the unpacker replays it
};

class OpenUnderMenuTest : public test::WindowFrame<::testing::TestWithParam<MenuCase>> {
 protected:
  // A program folder whose unpacker answers the listing command by replaying a listing of
  // the given size, and leaves the script and the details to the stand-in.
  std::string ProgramFolder(int files, const std::string& replay) {
    const std::string folder = temp_ + "program/";
    fs::create_directories(folder);
    const std::string listing = temp_ + "listing.txt";
    std::ofstream out(listing, std::ios::binary);
    out << "; Version detected: 5500 (Unicode)\nSize        Time              Filename\n";
    char line[160];
    for (int i = 0; i < files; ++i) {
      std::snprintf(line, sizeof line, "%10d  2015.09.30 05:32  {app}\\folder%04d\\file%06d.dat\n", 1000 + i,
                    i % 2000, i);
      out << line;
    }
    out.close();
    std::ofstream(folder + "innounp.exe") << "#!/bin/sh\ncase \"$1\" in\n  -v) exec \"" << kBin << "fake-unpacker\" "
                                          << replay << " \"" << listing << "\" ;;\n  *) exec \"" << kBin
                                          << "innounp.exe\" \"$@\" ;;\nesac\n";
    chmod((folder + "innounp.exe").c_str(), 0755);
    return folder;
  }

  test::MessageRecorder messages_;
};

TEST_P(OpenUnderMenuTest, LogProgressAndStopGoOnWhileAMenuIsOpen) {
  const MenuCase& c = GetParam();
  MainWindow& w = MakeWindow(WindowSetup(messages_, ProgramFolder(c.files, c.replay)));
  w.Start({});
  const bool duringRun = std::string(c.activityKey) == "MainSbt7";
  if (duringRun) w.Log()->show();  // lines reach a shown log as they arrive
  ui::MainMenus& m = w.Menus();
  const ui::Gauge* gauge = w.findChild<ui::Gauge*>("Gauge1");
  ASSERT_NE(gauge, nullptr);
  const QPlainTextEdit* log = w.Log()->TextArea();
  auto activity = [&] { return w.StatusPanels()->Text(StatusPanel::Activity).toStdString(); };
  const std::string during = w.Texts().Get("MainSbt5") + " " + w.Texts().Get(c.activityKey);
  const std::string stopped = w.Texts().Get("MainSbt5") + " " + w.Texts().Get("MainSbt23");

  // Under the menu: what moves, then Stop, then what shows the stop.
  bool menuShown = false, logMoved = false, progressMoved = false, stopSeen = false;
  auto underMenu = [&] {
    const int firstLines = log->blockCount();
    const std::int64_t firstPosition = gauge->Position();
    const std::size_t firstCount = w.Files().Count();
    QTimer sampler;
    sampler.setInterval(0);
    QObject::connect(&sampler, &QTimer::timeout, [&] {
      if (!logMoved) logMoved = log->blockCount() > firstLines + 1;
      if (!progressMoved) progressMoved = gauge->Position() > firstPosition + 1 && w.Files().Count() > firstCount;
      const bool moved = duringRun ? logMoved : progressMoved;
      if (moved && !m.stopButton->isHidden() && !w.State().StopFlag) m.stopButton->click();
      if (w.State().StopFlag) {
        stopSeen = duringRun ? log->toPlainText().endsWith("Break...") : activity() == stopped;
        if (stopSeen) m.fileMenu->close();
      }
    });
    sampler.start();
    QTimer giveUp;  // a broken open must not keep the menu forever
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [&] { m.fileMenu->close(); });
    giveUp.start(15000);
    m.fileMenu->exec(w.mapToGlobal(QPoint(10, 10)));
  };
  QTimer watcher;
  watcher.setInterval(0);
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    if (menuShown || activity() != during) return;
    menuShown = true;
    underMenu();  // the menu's loop runs above the open's
  });
  watcher.start();

  QTimer::singleShot(0, &w, [&] { w.OpenFile(kDemo); });
  ASSERT_TRUE(WaitFor([&] { return menuShown && !w.State().BusyFlag && !m.fileMenu->isVisible(); }));
  EXPECT_TRUE(duringRun ? logMoved : progressMoved);
  EXPECT_TRUE(stopSeen);
  EXPECT_EQ(activity(), stopped);
  EXPECT_LT(w.Files().Count(), static_cast<std::size_t>(c.files));
  EXPECT_TRUE(messages_.shown.empty()) << messages_.shown.front().text;
  EXPECT_TRUE(w.ListView()->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, OpenUnderMenuTest,
    ::testing::Values(
        // The unpacker trickles its listing out and never ends by itself: only Stop ends it.
        MenuCase{"DuringTheListingRun", "MainSbt7", 20000, "--chunk 3000 --delay-ms 10 --hang"},
        MenuCase{"DuringTheListFill", "MainSbt8", 100000, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
