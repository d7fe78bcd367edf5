#include "app/ui/window_jobs.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QDialog>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include <exception>
#include <string>

#include "app/app_state.h"
#include "app/open_gate.h"
#include "app/ui/qt_event_port.h"
#include "core/ports.h"
#include "platform/job_fiber.h"
#include "settings/language_texts.h"
#include "settings/message_keys.h"
#include "settings/message_text.h"

namespace tavrix::ui {

WindowJobs::WindowJobs(AppState& state, QtEventPort& events, JobReports reports, QAction* stopAction,
                       QWidget* window)
    : state_(state), events_(events), reports_(reports), stopAction_(stopAction), window_(window) {
  events_.SetJobResumer([this] { Continue(); });
}

WindowJobs::~WindowJobs() {
  events_.SetJobResumer({});
  closePending_ = true;
  // A job on whose stack this runs cannot be unwound from here.
  if (fiber_ && fiber_->Running()) (void)fiber_.release();
  fiber_.reset();  // a suspended job's wait throws, and its stack unwinds
}

void WindowJobs::Begin() {
  if (!state_.BusyFlag) state_.StopFlag = false;  // a Stop belongs to the job it was pressed in
  stopAction_->setVisible(true);
}

void WindowJobs::Run(std::function<void()> job, Refusal refusal) {
  if (closed_) return;
  // Never inline: the job would run on the running job's stack, in the middle of the
  // event that job's wait let through.
  if (Running()) {
    if (refusal == Refusal::PleaseWait) ShowInformation(reports_.messages, reports_.texts, kPleaseWait);
    return;
  }
  Begin();
  fiber_ = std::make_unique<platform::JobFiber>(std::move(job));
  Continue();
}

void WindowJobs::RunHere(const std::function<void()>& job) {
  if (closed_ || Running()) return;
  ++depth_;
  Begin();
  std::exception_ptr failure;
  try {
    job();
  } catch (...) {  // the caller is an event of Qt's (a drop's data, a menu item)
    failure = std::current_exception();
  }
  --depth_;
  End();
  if (failure) ReportFailure(failure);
}

void WindowJobs::Continue() {
  if (!fiber_ || fiber_->Running()) return;
  events_.JobResumedHere();
  std::exception_ptr failure;
  try {
    fiber_->Resume();
  } catch (...) {  // Qt's event dispatch must not see it: the job ends here
    failure = std::current_exception();
  }
  if (fiber_ && (failure || fiber_->Finished())) {
    fiber_.reset();
    End();
    if (failure) ReportFailure(failure);
  }
}

void WindowJobs::ReportFailure(const std::exception_ptr& failure) {
  std::string what;
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    what = error.what();
  } catch (...) {
    what = "unknown exception";
  }
  const std::string text = reports_.texts.Get(kUnknownUnpackerError);
  reports_.log.AppendLines({text + " " + what});
  // Once a close is under way nothing is shown; the log keeps it.
  if (!closePending_) reports_.messages.MsgDlg(OkMessage(text + "\n\n" + what, MsgKind::Error, reports_.texts));
}

void WindowJobs::End() {
  stopAction_->setVisible(false);
  if (afterJob_ && !closePending_) afterJob_();
  // A close asked for while the job ran is carried out now that the job unwound.
  if (closePending_) QTimer::singleShot(0, window_, [window = window_] { window->close(); });
}

void WindowJobs::Unwind() {
  closed_ = true;
  if (!fiber_) return;
  CloseAfterJob();
  // From the job's own stack (the window deleted by the job) there is no waiting for it.
  while (fiber_ && !fiber_->Running()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void WindowJobs::CloseAfterJob() {
  closePending_ = true;
  state_.StopFlag = true;
  // The job's questions and the user's menus give way, so the job can unwind.
  for (int i = 0; i < 16 && QApplication::activePopupWidget(); ++i) QApplication::activePopupWidget()->close();
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible()) dialog->reject();
}

}  // namespace tavrix::ui
