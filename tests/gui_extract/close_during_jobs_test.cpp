// A close request or SIGTERM while a job's unpacker or helper run hangs, in each phase
// (the open, the extraction, a detection, the extraction's [Code] dump), with nothing, a
// menu or a modal dialog open: the program closes once the job has unwound, the run is
// ended and reaped, the work folder is gone, and nothing is shown after the close.
#include <QDialog>
#include <QMenu>
#include <QTableView>
#include <QTimer>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "app/ui/quit_signals.h"
#include "extract_window_fixture.h"
#include "support/child_processes.h"

namespace tavrix::test {
namespace {

enum class Phase { Open, Extraction, Detection, CodeDump };
enum class Loop { None, Menu, ModalDialog };
enum class Request { Close, Sigterm };

struct CloseCase {
  const char* name;
  Phase phase;
  Loop loop;
  Request request;
};

class CloseDuringJobsTest : public ExtractWindowTest, public ::testing::WithParamInterface<CloseCase> {
 protected:
  // An unpacker that hangs (writing its pid) on the [Code] dump's run, and on every run
  // once the marker file exists; the other runs go to the stand-in.
  std::string HangingProgram() {
    const std::string folder = temp_ + "program/";
    fs::create_directories(folder);
    std::ofstream(temp_ + "hang.txt") << "; Version detected: 5500\n";
    const std::string hang = "exec \"" + kBin + "fake-unpacker\" --hang --pid-file \"" + pidFile_ + "\" \"" + temp_ +
                             "hang.txt\"";
    std::ofstream(folder + "innounp.exe") << "#!/bin/sh\nfor a in \"$@\"; do case \"$a\" in CompiledCode.bin) " << hang
                                          << " ;; esac; done\n[ -e \"" << marker_ << "\" ] && " << hang << "\nexec \""
                                          << kBin << "innounp.exe\" \"$@\"\n";
    chmod((folder + "innounp.exe").c_str(), 0755);
    for (const char* helper : {"tavrix-decompile", "libdisasm.so"}) fs::copy_file(kBin + helper, folder + helper);
    return folder;
  }

  // Starts the phase's job; it then hangs in its run.
  void StartPhase(ui::MainWindow& w, Phase phase) {
    if (phase != Phase::CodeDump) std::ofstream(marker_) << "x";
    switch (phase) {
      case Phase::Open:
        QTimer::singleShot(0, &w, [&w] { w.OpenFile(kDemo); });
        break;
      case Phase::Detection:
        QTimer::singleShot(0, &w, [&w] {
          emit w.Menus().viewMenu->aboutToShow();  // the item's state follows the list
          w.Menus().detectBundledInstallers->trigger();
        });
        break;
      case Phase::Extraction:
      case Phase::CodeDump: {
        w.Menus().dumpCode->setChecked(phase == Phase::CodeDump);
        w.ListView()->selectAll();
        QTimer::singleShot(0, &w, [&w] { w.Menus().extractButton->click(); });
        break;
      }
    }
  }

  // Continue in the Extract dialog whenever it shows.
  void AnswerTheDialog(QTimer& poll) {
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [this] {
      if (!Dialog().isVisible()) return;
      Control<QComboBox>("ComboBox1")->setEditText(QString::fromStdString(out_));
      Control<QComboBox>("ComboBox2")->setEditText(QString());
      Control<QPushButton>("Button3")->click();
    });
    poll.start();
  }

  int HangingPid() {
    std::ifstream in(pidFile_);
    int pid = 0;
    in >> pid;
    return pid;
  }

  std::string pidFile_ = temp_ + "unpacker.pid";
  std::string marker_ = temp_ + "hang-now";
};

TEST_P(CloseDuringJobsTest, ProgramEndsWithNothingLeftBehind) {
  const CloseCase& c = GetParam();
  ui::MainWindow& w = StartOn(kDemo, HangingProgram());
  ASSERT_TRUE(w.Menus().codeView->isEnabled());
  const std::string work = w.State().WorkFolder;
  ASSERT_TRUE(fs::exists(work));
  ui::QuitSignals quit([&w] { w.CloseOnRequest(); });
  QTimer answer;
  AnswerTheDialog(answer);
  StartPhase(w, c.phase);
  ASSERT_TRUE(WaitFor([&] { return HangingPid() > 0 && w.JobRunning(); }));
  const int pid = HangingPid();

  std::size_t messagesAtClose = 0;
  auto requestClose = [&] {
    messagesAtClose = messages_.shown.size();
    if (c.request == Request::Close) w.close();
    else kill(getpid(), SIGTERM);
  };
  if (c.loop == Loop::None) {
    requestClose();
  } else {
    QTimer::singleShot(20, &w, requestClose);
    if (c.loop == Loop::Menu) {
      w.Menus().fileMenu->exec(w.mapToGlobal(QPoint(10, 10)));
    } else {
      QDialog dialog(&w);
      dialog.setModal(true);
      dialog.exec();
    }
  }
  ASSERT_TRUE(WaitFor([&] { return w.Closed(); }));
  EXPECT_FALSE(w.JobRunning());
  EXPECT_EQ(messages_.shown.size(), messagesAtClose) << messages_.shown.back().text;
  EXPECT_EQ(messages_.Report(), nullptr);
  EXPECT_FALSE(fs::exists(work));
  EXPECT_TRUE(kill(pid, 0) != 0 && errno == ESRCH) << "the unpacker " << pid << " is still there or unreaped";
  EXPECT_EQ(ZombieChildren(), 0);
}

using StopDuringCodeDumpTest = CloseDuringJobsTest;

// Stop during the extraction's [Code] dump ends the job as a stopped one: no report, no
// failure message for the cut dump, the window usable again.
TEST_F(StopDuringCodeDumpTest, NoReportAndTheWindowIsUsable) {
  ui::MainWindow& w = StartOn(kDemo, HangingProgram());
  QTimer answer;
  AnswerTheDialog(answer);
  StartPhase(w, Phase::CodeDump);
  ASSERT_TRUE(WaitFor([&] { return HangingPid() > 0 && w.JobRunning(); }));
  const int pid = HangingPid();
  w.Menus().stopButton->click();
  ASSERT_TRUE(WaitFor([&] { return !w.JobRunning(); }));
  EXPECT_EQ(messages_.Report(), nullptr);
  EXPECT_TRUE(messages_.shown.empty()) << messages_.shown.front().text;
  EXPECT_FALSE(fs::exists(out_ + "code.txt"));
  EXPECT_FALSE(w.State().BusyFlag);
  EXPECT_TRUE(w.ListView()->isEnabled());
  EXPECT_TRUE(kill(pid, 0) != 0 && errno == ESRCH);
}

INSTANTIATE_TEST_SUITE_P(
    Phases, CloseDuringJobsTest,
    ::testing::Values(CloseCase{"OpenClosed", Phase::Open, Loop::None, Request::Close},
                      CloseCase{"OpenUnderAMenuTerminated", Phase::Open, Loop::Menu, Request::Sigterm},
                      CloseCase{"ExtractionClosed", Phase::Extraction, Loop::None, Request::Close},
                      CloseCase{"ExtractionUnderADialogTerminated", Phase::Extraction, Loop::ModalDialog,
                                Request::Sigterm},
                      CloseCase{"DetectionUnderAMenuClosed", Phase::Detection, Loop::Menu, Request::Close},
                      CloseCase{"DetectionTerminated", Phase::Detection, Loop::None, Request::Sigterm},
                      CloseCase{"CodeDumpClosed", Phase::CodeDump, Loop::None, Request::Close},
                      CloseCase{"CodeDumpUnderADialogTerminated", Phase::CodeDump, Loop::ModalDialog,
                                Request::Sigterm}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavrix::test
