// A main window on a temporary settings file, work folder and applications folder, with
// the message dialog replaced by a recorder and the browser by a list of addresses.
#pragma once
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QUrl>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/main_menus.h"
#include "app/ui/main_window.h"
#include "app/ui/window_commands.h"
#include "settings/settings_file.h"
#include "support/port_recorders.h"

namespace tavrix::test {

inline const std::string kDemo = std::string(TAVRIX_SAMPLES_DIR) + "/demo.exe";

template <typename Condition>
bool WaitFor(Condition condition, int milliseconds = 20000) {
  QDeadlineTimer deadline(milliseconds);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

class WindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tavrix-windows-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    temp_ = std::string(pattern) + "/";
  }
  void TearDown() override {
    if (window_) window_->close();
    window_.reset();
    std::filesystem::remove_all(temp_);
  }

  ui::MainWindow& Make() {
    ui::MainWindowSetup setup;
    setup.programFolder = std::string(TAVRIX_BIN_DIR) + "/";
    setup.settingsPath = temp_ + "tavrix.dat";
    setup.tempFolder = temp_;
    setup.languagesPath = "-";
    setup.messages = &messages_;
    setup.applicationsFolder = temp_ + "applications";
    window_ = std::make_unique<ui::MainWindow>(setup);
    window_->Windows()->SetUrlOpener([this](const QUrl& url) { opened_.push_back(url); });
    return *window_;
  }

  // Starts on an installer and waits until its list is in.
  ui::MainWindow& StartOn(const std::string& installer) {
    ui::MainWindow& w = Make();
    w.Start({installer});
    EXPECT_TRUE(WaitFor([&] { return w.Files().Count() > 0 && !w.State().BusyFlag; }));
    return w;
  }

  SettingsFile Settings() const { return SettingsFile(temp_ + "tavrix.dat"); }

  std::string temp_;
  MessageRecorder messages_;
  std::vector<QUrl> opened_;
  std::unique_ptr<ui::MainWindow> window_;
};

}  // namespace tavrix::test
