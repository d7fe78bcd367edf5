// A main window on a temporary settings file, work folder and applications folder, with
// the message dialog replaced by a recorder and the browser by a list of addresses.
#pragma once
#include <gtest/gtest.h>

#include <QAction>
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
#include "support/window_fixture.h"

namespace tavrix::test {

inline const std::string kDemo = std::string(TAVRIX_SAMPLES_DIR) + "/demo.exe";

class WindowsTest : public WindowFixture {
 protected:
  ui::MainWindow& Make() {
    ui::MainWindowSetup setup = WindowSetup(messages_);
    setup.applicationsFolder = temp_ + "applications";
    ui::MainWindow& w = MakeWindow(setup);
    w.Windows()->SetUrlOpener([this](const QUrl& url) { opened_.push_back(url); });
    return w;
  }

  // Starts on an installer and waits until its list is in.
  ui::MainWindow& StartOn(const std::string& installer) {
    ui::MainWindow& w = Make();
    EXPECT_TRUE(StartAndWaitForList(w, installer));
    return w;
  }

  SettingsFile Settings() const { return SettingsFile(temp_ + "tavrix.dat"); }

  MessageRecorder messages_;
  std::vector<QUrl> opened_;
};

}  // namespace tavrix::test
