// The frame of the window tests: a main window on a temporary folder that holds its
// settings file and work folders, and a wait that runs the event loop until a condition
// holds or the deadline passes.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <filesystem>
#include <memory>
#include <string>

#include "app/ui/main_window.h"
#include "support/temp_folder.h"

namespace tavrix::test {

template <typename Condition>
bool WaitFor(Condition condition, int milliseconds = 30000) {
  QDeadlineTimer deadline(milliseconds);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// Base is the test's gtest class: ::testing::Test, or TestWithParam for a table of cases.
template <typename Base>
class WindowFrame : public Base {
 protected:
  void SetUp() override {
    ASSERT_FALSE(temp_.empty());
  }
  void TearDown() override {
    if (window_) window_->close();
    window_.reset();
  }

  // A window on the temporary folder, without Languages.ini, its messages to messages.
  ui::MainWindowSetup WindowSetup(MessagePort& messages,
                                  const std::string& programFolder = std::string(TAVRIX_BIN_DIR) + "/") const {
    ui::MainWindowSetup setup;
    setup.programFolder = programFolder;
    setup.settingsPath = temp_ + "tavrix.dat";
    setup.tempFolder = temp_;
    setup.languagesPath = "-";
    setup.messages = &messages;
    return setup;
  }

  ui::MainWindow& MakeWindow(const ui::MainWindowSetup& setup) {
    window_ = std::make_unique<ui::MainWindow>(setup);
    return *window_;
  }

  // Starts w on an installer and waits until its list is in.
  static bool StartAndWaitForList(ui::MainWindow& w, const std::string& installer) {
    w.Start({installer});
    return WaitFor([&] { return w.Files().Count() > 0 && !w.State().BusyFlag; });
  }

  // Triggers a command of w and waits until the job it started (if any) has ended.
  static void Trigger(ui::MainWindow& w, QAction* action) {
    action->trigger();
    EXPECT_TRUE(WaitFor([&] { return !w.JobRunning(); }));
  }

  test::TempFolder folder_;
  std::string temp_ = folder_.Path();
  std::unique_ptr<ui::MainWindow> window_;
};

using WindowFixture = WindowFrame<::testing::Test>;

}  // namespace tavrix::test
