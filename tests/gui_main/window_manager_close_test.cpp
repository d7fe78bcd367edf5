// The window manager's close of the main window while a modal dialog blocks it (About,
// the log's Save As, the Open dialog, "Please wait...", a job's question): the dialog
// takes its safe answer, the job stops and the window closes, as for a termination signal.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

#include "app/ui/main_menus.h"
#include "app/ui/main_window.h"
#include "app/ui/window_manager_close.h"
#include "extract/ui/log_window.h"
#include "support/port_recorders.h"
#include "support/window_fixture.h"

namespace fs = std::filesystem;
using namespace tavrix;
using tavrix::test::WaitFor;
using tavrix::ui::MainWindow;

namespace {

const std::string kDemo = std::string(TAVRIX_SAMPLES_DIR) + "/demo.exe";
constexpr ui::WindowManagerClose::Atoms kAtoms{301, 302};

// The window manager's WM_DELETE_WINDOW message for window, as the X connection hands it
// to the program.
void DeliverCloseMessage(QWidget& window) {
  struct {
    std::uint8_t responseType = 33;
    std::uint8_t format = 32;
    std::uint16_t sequence = 0;
    std::uint32_t window = 0;
    std::uint32_t type = kAtoms.protocols;
    std::uint32_t data32[5] = {kAtoms.deleteWindow, 0, 0, 0, 0};
  } message;
  message.window = static_cast<std::uint32_t>(window.winId());
  qintptr result = 0;
  QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", &message, &result);
}

struct DialogCase {
  const char* name;
  std::function<void(MainWindow&, const std::string& temp)> open;  // shows the dialog
};

class WindowManagerCloseTest : public test::WindowFrame<::testing::TestWithParam<DialogCase>> {
 protected:
  test::MessageRecorder messages_;  // unused: the window shows its own dialogs
};

TEST_P(WindowManagerCloseTest, CloseUnderAModalDialogClosesTheProgram) {
  ui::MainWindowSetup setup = WindowSetup(messages_);
  setup.messages = nullptr;  // the real dialogs
  MainWindow& w = MakeWindow(setup);
  w.Start({});
  const std::string work = w.State().WorkFolder;
  ui::WindowManagerClose windowManager(&w, [&w] { w.CloseOnRequest(); }, kAtoms);

  bool delivered = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (delivered || !modal || !modal->isVisible()) return;
    delivered = true;
    DeliverCloseMessage(w);
  });
  poll.start(5);
  QTimer::singleShot(0, &w, [&] { GetParam().open(w, temp_); });
  ASSERT_TRUE(WaitFor([&] { return w.Closed() && !QApplication::activeModalWidget(); }));
  EXPECT_TRUE(delivered);
  EXPECT_FALSE(w.isVisible());
  EXPECT_FALSE(w.JobRunning());
  EXPECT_FALSE(fs::exists(work));
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, WindowManagerCloseTest,
    ::testing::Values(
        DialogCase{"About", [](MainWindow& w, const std::string&) { w.Menus().about->trigger(); }},
        DialogCase{"LogSaveAs",
                   [](MainWindow& w, const std::string&) {
                     w.Log()->show();
                     w.Log()->SaveText(false);
                   }},
        DialogCase{"OpenDialog", [](MainWindow& w, const std::string&) { w.Menus().openInstaller->trigger(); }},
        DialogCase{"PleaseWait",
                   [](MainWindow& w, const std::string&) {
                     w.State().BusyFlag = true;  // another job holds the window
                     w.OpenFile(kDemo);
                   }},
        DialogCase{"AJobsQuestion",
                   [](MainWindow& w, const std::string& temp) {
                     std::ofstream(temp + "notes.exe") << "not an installer";
                     w.OpenFile(temp + "notes.exe");
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
