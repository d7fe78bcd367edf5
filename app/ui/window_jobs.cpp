#include "app/ui/window_jobs.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QDialog>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include "app/app_state.h"
#include "app/ui/qt_event_port.h"
#include "platform/job_fiber.h"

namespace tavrix::ui {

WindowJobs::WindowJobs(AppState& state, QtEventPort& events, QAction* stopAction, QWidget* window)
    : state_(state), events_(events), stopAction_(stopAction), window_(window) {
  events_.SetJobResumer([this] { Continue(); });
}

WindowJobs::~WindowJobs() {
  events_.SetJobResumer({});
  // A job still suspended here cannot unwind any more; its stack is given up with it.
  if (fiber_ && !fiber_->Finished()) (void)fiber_.release();
}

void WindowJobs::Begin() {
  if (!state_.BusyFlag) state_.StopFlag = false;  // a Stop belongs to the job it was pressed in
  stopAction_->setVisible(true);
}

void WindowJobs::Run(std::function<void()> job) {
  if (closed_) return;
  if (Running()) {  // inside a job: the operations refuse a second one themselves
    job();
    return;
  }
  Begin();
  fiber_ = std::make_unique<platform::JobFiber>(std::move(job));
  Continue();
}

void WindowJobs::RunHere(const std::function<void()>& job) {
  if (closed_) return;
  if (Running()) {
    job();
    return;
  }
  ++depth_;
  Begin();
  job();
  --depth_;
  End();
}

void WindowJobs::Continue() {
  if (!fiber_ || fiber_->Running()) return;
  events_.JobResumedHere();
  try {
    fiber_->Resume();
  } catch (...) {
    fiber_.reset();
    End();
    throw;
  }
  if (fiber_ && fiber_->Finished()) {
    fiber_.reset();
    End();
  }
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
  while (fiber_) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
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
