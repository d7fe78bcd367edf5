// The window's job pipeline on its own: a job resumed from the loops of a menu and a modal
// dialog held open, a job failing with an exception, a second job asked for while one runs
// (from the loop, and from an event the running job's own dispatch lets through), and a job
// given up when the pipeline goes away.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/app_state.h"
#include "app/ui/qt_event_port.h"
#include "app/ui/window_jobs.h"
#include "settings/language_texts.h"
#include "support/port_recorders.h"
#include "support/window_fixture.h"

namespace tavrix {
namespace {

using test::WaitFor;

// Counts the destructors that ran on a job's stack.
struct Unwound {
  int& count;
  ~Unwound() { ++count; }
};

class WindowJobsFrame {
 protected:
  // From inside a job: waits for turns ticks of a timer of the port.
  void WaitTicks(int turns) {
    int ticks = 0;
    const auto timer = events_.Every(0, [&ticks] { ++ticks; });
    while (ticks < turns) events_.WaitForEvents();
  }

  AppState state_;
  ui::QtEventPort events_;
  test::MessageRecorder messages_;
  test::LogRecorder log_;
  LanguageTexts texts_;
  QWidget window_;
  QAction* stop_ = new QAction(&window_);
  std::unique_ptr<ui::WindowJobs> jobs_ =
      std::make_unique<ui::WindowJobs>(state_, events_, ui::JobReports{messages_, log_, texts_}, stop_, &window_);
};

// A job goes on to its end from the loop of a menu or a modal dialog held open meanwhile.
enum class Loop { Menu, ModalDialog };

class JobUnderHeldLoopTest : public WindowJobsFrame, public ::testing::TestWithParam<Loop> {};

TEST_P(JobUnderHeldLoopTest, JobEndsWhileTheLoopIsHeld) {
  int destroyed = 0;
  bool ended = false;
  jobs_->Run([&] {
    Unwound local{destroyed};
    WaitTicks(3);
    ended = true;
  });
  ASSERT_TRUE(jobs_->Running());
  bool endedUnderLoop = false;
  QMenu menu(&window_);
  menu.addAction("item");
  QDialog dialog(&window_);
  dialog.setModal(true);
  auto closeLoop = [&] {
    if (GetParam() == Loop::Menu) menu.close();
    else dialog.reject();
  };
  QTimer sampler;
  QObject::connect(&sampler, &QTimer::timeout, [&] {
    if (jobs_->Running()) return;
    endedUnderLoop = true;
    closeLoop();
  });
  sampler.start(0);
  QTimer giveUp;
  giveUp.setSingleShot(true);
  QObject::connect(&giveUp, &QTimer::timeout, closeLoop);
  giveUp.start(20000);
  if (GetParam() == Loop::Menu) menu.exec(QPoint(10, 10));
  else dialog.exec();
  EXPECT_TRUE(endedUnderLoop);
  EXPECT_TRUE(ended);
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(stop_->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Loops, JobUnderHeldLoopTest, ::testing::Values(Loop::Menu, Loop::ModalDialog),
                         [](const auto& info) { return info.param == Loop::Menu ? "Menu" : "ModalDialog"; });

// What a job throws, before its first wait or after one, ends that job alone: the log and
// an error message say what it was, the pipeline is free for the next job.
class JobFailureTest : public WindowJobsFrame, public ::testing::TestWithParam<int> {};

TEST_P(JobFailureTest, FailureIsLoggedAndShownAndTheJobEnds) {
  const int waits = GetParam();
  int destroyed = 0;
  jobs_->Run([&] {
    Unwound local{destroyed};
    WaitTicks(waits);
    throw std::runtime_error("the disk went away");
  });
  ASSERT_TRUE(WaitFor([&] { return !jobs_->Running(); }));
  EXPECT_EQ(destroyed, 1);
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].kind, MsgKind::Error);
  EXPECT_NE(messages_.shown[0].text.find("the disk went away"), std::string::npos) << messages_.shown[0].text;
  EXPECT_NE(log_.contents.find("the disk went away"), std::string::npos);
  EXPECT_FALSE(stop_->isVisible());
  bool next = false;
  jobs_->Run([&] { next = true; });
  EXPECT_TRUE(next);
}

INSTANTIATE_TEST_SUITE_P(Waits, JobFailureTest, ::testing::Values(0, 2),
                         [](const auto& info) { return info.param == 0 ? "AtOnce" : "AfterWaits"; });

// A job asked for while another runs is refused, never run on the running job's stack:
// asked for from the loop while the job waits, or from an event that the running job's
// own processing of pending events dispatches.
struct RefusalCase {
  const char* name;
  bool fromTheJobsOwnDispatch;
  ui::Refusal refusal;
};

class SecondJobTest : public WindowJobsFrame, public ::testing::TestWithParam<RefusalCase> {};

TEST_P(SecondJobTest, IsRefusedAsTheCommandRefusesWhenBusy) {
  const RefusalCase& c = GetParam();
  bool secondRan = false;
  bool asked = false;
  auto askForSecond = [&] {
    asked = true;
    jobs_->Run([&] { secondRan = true; }, c.refusal);
  };
  jobs_->Run([&] {
    if (c.fromTheJobsOwnDispatch) {
      QMetaObject::invokeMethod(&window_, askForSecond, Qt::QueuedConnection);
      QCoreApplication::processEvents();
    }
    while (!asked) WaitTicks(1);
  });
  if (!c.fromTheJobsOwnDispatch) QMetaObject::invokeMethod(&window_, askForSecond, Qt::QueuedConnection);
  ASSERT_TRUE(WaitFor([&] { return asked && !jobs_->Running(); }));
  EXPECT_FALSE(secondRan);
  if (c.refusal == ui::Refusal::PleaseWait) {
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "Please wait...");
  } else {
    EXPECT_TRUE(messages_.shown.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, SecondJobTest,
    ::testing::Values(RefusalCase{"FromTheLoopSilently", false, ui::Refusal::Silent},
                      RefusalCase{"FromTheLoopWithPleaseWait", false, ui::Refusal::PleaseWait},
                      RefusalCase{"FromTheJobsDispatchSilently", true, ui::Refusal::Silent},
                      RefusalCase{"FromTheJobsDispatchWithPleaseWait", true, ui::Refusal::PleaseWait}),
    [](const auto& info) { return std::string(info.param.name); });

// The pipeline going away with a job still waiting unwinds that job's stack: what lives
// there is destroyed, the rest of the job never runs.
class GivenUpJobTest : public WindowJobsFrame, public ::testing::Test {};

TEST_F(GivenUpJobTest, StackIsUnwound) {
  int destroyed = 0;
  bool wentOn = false;
  jobs_->Run([&] {
    Unwound local{destroyed};
    const auto quiet = events_.Every(60000, [] {});
    while (!wentOn) events_.WaitForEvents();  // nothing ends this wait
    wentOn = true;
  });
  ASSERT_TRUE(jobs_->Running());
  jobs_.reset();
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(wentOn);
  EXPECT_TRUE(messages_.shown.empty());
}

}  // namespace
}  // namespace tavrix
