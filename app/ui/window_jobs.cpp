#include "app/ui/window_jobs.h"

#include <QAction>
#include <QTimer>
#include <QWidget>

#include "app/app_state.h"

namespace tavrix::ui {

WindowJobs::WindowJobs(AppState& state, QAction* stopAction, QWidget* window)
    : state_(state), stopAction_(stopAction), window_(window) {}

void WindowJobs::Run(const std::function<void()>& job) {
  if (closed_) return;
  if (depth_ > 0) {  // inside a job: the operations refuse a second one themselves
    job();
    return;
  }
  ++depth_;
  if (!state_.BusyFlag) state_.StopFlag = false;  // a Stop belongs to the job it was pressed in
  stopAction_->setVisible(true);
  job();
  stopAction_->setVisible(false);
  --depth_;
  // A close asked for while the unpacker ran is carried out now that the job unwound.
  if (closePending_) QTimer::singleShot(0, window_, [window = window_] { window->close(); });
}

}  // namespace tavrix::ui
