// An open started while a menu or a modal dialog is held open reaches its end under it:
// every run of the open is reaped and hands over to the next step from that loop's own
// turning, the list fills and "ready" shows; a failing run's message comes and the open
// ends, all before the menu or dialog goes away.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTimer>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/ui/main_menus.h"
#include "app/ui/main_window.h"
#include "app/ui/status_bar.h"
#include "support/child_processes.h"
#include "support/port_recorders.h"
#include "support/window_fixture.h"

namespace fs = std::filesystem;
using namespace tavrix;
using tavrix::ui::MainWindow;

namespace {

const std::string kBin = std::string(TAVRIX_BIN_DIR) + "/";
const std::string kDemo = std::string(TAVRIX_SAMPLES_DIR) + "/demo.exe";

enum class Loop { Menu, ModalDialog };

struct NestedCase {
  const char* name;
  Loop loop;
  bool listingFails;  // the listing run exits with an error
};

class OpenAcrossNestedLoopsTest : public test::WindowFrame<::testing::TestWithParam<NestedCase>> {
 protected:
  // The stand-in, whose listing run fails when asked to.
  std::string ProgramFolder(bool listingFails) {
    if (!listingFails) return kBin;
    const std::string folder = temp_ + "program/";
    fs::create_directories(folder);
    const std::string recording = temp_ + "listing.txt";
    std::ofstream(recording) << "; Version detected: 5500 (Unicode)\nSize        Time              Filename\n";
    std::ofstream(folder + "innounp.exe") << "#!/bin/sh\ncase \"$1\" in\n  -v) exec \"" << kBin
                                          << "fake-unpacker\" --exit 3 \"" << recording << "\" ;;\n  *) exec \""
                                          << kBin << "innounp.exe\" \"$@\" ;;\nesac\n";
    chmod((folder + "innounp.exe").c_str(), 0755);
    return folder;
  }

  // Holds a menu or a modal dialog open until reached() holds (true) or the deadline
  // passes (false).
  static bool HoldOpenUntil(MainWindow& w, Loop loop, const std::function<bool()>& reached) {
    bool held = false;
    std::function<void()> close;
    QTimer sampler;
    sampler.setInterval(0);
    QObject::connect(&sampler, &QTimer::timeout, [&] {
      if (!reached()) return;
      held = true;
      close();
    });
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [&] { close(); });
    sampler.start();
    giveUp.start(20000);
    if (loop == Loop::Menu) {
      QMenu* menu = w.Menus().fileMenu;
      close = [menu] { menu->close(); };
      menu->exec(w.mapToGlobal(QPoint(10, 10)));
    } else {
      QDialog dialog(&w);
      dialog.setModal(true);
      close = [&dialog] { dialog.reject(); };
      dialog.exec();
    }
    return held;
  }

  test::MessageRecorder messages_;
};

TEST_P(OpenAcrossNestedLoopsTest, OpenReachesItsEndWhileTheLoopIsHeld) {
  const NestedCase& c = GetParam();
  MainWindow& w = MakeWindow(WindowSetup(messages_, ProgramFolder(c.listingFails)));
  w.Start({});
  const std::string ready = w.Texts().Get("MainSbt5") + " " + w.Texts().Get("MainSbt6");
  auto activity = [&] { return w.StatusPanels()->Text(StatusPanel::Activity).toStdString(); };
  bool busySeen = false;
  auto ended = [&] {
    busySeen = busySeen || w.State().BusyFlag;
    if (!busySeen || w.State().BusyFlag || activity() != ready) return false;
    return c.listingFails ? !messages_.shown.empty() : w.Files().Count() > 0;
  };

  // The menu or dialog opens as the first run (the script's) starts, from the loop the
  // open waits in, so every run of the open ends under it.
  bool loopOpened = false, held = false;
  QTimer watcher;
  watcher.setInterval(0);
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    if (loopOpened || !w.State().BusyFlag) return;
    loopOpened = true;
    held = HoldOpenUntil(w, c.loop, ended);
  });
  watcher.start();
  QTimer::singleShot(0, &w, [&] { w.OpenFile(kDemo); });
  ASSERT_TRUE(test::WaitFor([&] { return loopOpened && !QApplication::activeModalWidget() &&
                                         !QApplication::activePopupWidget() && !w.State().BusyFlag; }));
  EXPECT_TRUE(held);
  EXPECT_EQ(test::ZombieChildren(), 0);
  EXPECT_EQ(w.State().LoadedInstaller, kDemo);
  if (c.listingFails) {
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown.front().kind, MsgKind::UnpackerError);
  } else {
    EXPECT_TRUE(messages_.shown.empty()) << messages_.shown.front().text;
  }
  EXPECT_FALSE(w.Menus().stopAction->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Loops, OpenAcrossNestedLoopsTest,
                         ::testing::Values(NestedCase{"UnderAMenu", Loop::Menu, false},
                                           NestedCase{"UnderAModalDialog", Loop::ModalDialog, false},
                                           NestedCase{"FailureUnderAModalDialog", Loop::ModalDialog, true},
                                           NestedCase{"FailureUnderAMenu", Loop::Menu, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// "Process internal embedded files" switched while the open's listing runs: the list is
// taken again once the open has ended, with the switch the item now shows.
class EmbeddedSwitchTest : public test::WindowFixture {};

TEST_F(EmbeddedSwitchTest, SwitchedDuringTheListingIsAppliedWhenTheOpenEnds) {
  const std::string folder = temp_ + "program/";
  fs::create_directories(folder);
  const std::string args = temp_ + "listings.txt";
  const std::string recording = temp_ + "listing.txt";
  std::ofstream(recording) << "; Version detected: 5500 (Unicode)\nSize        Time              Filename\n"
                           << "      1000  2015.09.30 05:32  {app}\\a.dat\n";
  std::ofstream(folder + "innounp.exe") << "#!/bin/sh\ncase \"$1\" in\n  -v) echo \"$@\" >> \"" << args << "\"; exec \""
                                        << kBin << "fake-unpacker\" --chunk 20 --delay-ms 40 \"" << recording
                                        << "\" ;;\n  *) exec \"" << kBin << "innounp.exe\" \"$@\" ;;\nesac\n";
  chmod((folder + "innounp.exe").c_str(), 0755);
  test::MessageRecorder messages;
  MainWindow& w = MakeWindow(WindowSetup(messages, folder));
  w.Start({});
  QAction* embedded = w.Menus().processEmbeddedFiles;
  embedded->setChecked(false);
  const std::string listing = w.Texts().Get("MainSbt5") + " " + w.Texts().Get("MainSbt7");
  w.OpenFile(kDemo);
  ASSERT_TRUE(test::WaitFor([&] { return w.StatusPanels()->Text(StatusPanel::Activity).toStdString() == listing; }));
  embedded->trigger();  // on, while the listing without it runs
  auto listings = [&] {
    std::ifstream in(args);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  };
  ASSERT_TRUE(test::WaitFor([&] { return listings().size() == 2 && !w.JobRunning() && !w.State().BusyFlag; }));
  EXPECT_TRUE(embedded->isChecked());
  EXPECT_EQ(listings()[0].find(" -m "), std::string::npos);
  EXPECT_NE(listings()[1].find(" -m "), std::string::npos);
  EXPECT_EQ(w.Files().Count(), 1u);
  EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
