// The main window's one job pipeline. A job (an open, a detection, a single-entry action,
// the extraction, the [Code] view) runs on a stack of its own: each wait for the unpacker,
// a worker thread or the [Code] helper returns the thread to the event loop, and the end
// of the wait resumes the job from whichever loop runs, so a menu or a dialog held open
// never holds the job. One job at a time: the job takes its inputs when it starts, Stop is
// shown while it runs, and a close asked for meanwhile stops it and closes the window once
// it has unwound.
#pragma once
#include <functional>
#include <memory>

class QAction;
class QWidget;

namespace tavrix {
struct AppState;
namespace platform {
class JobFiber;
}
}  // namespace tavrix

namespace tavrix::ui {

class QtEventPort;

class WindowJobs {
 public:
  WindowJobs(AppState& state, QtEventPort& events, QAction* stopAction, QWidget* window);
  ~WindowJobs();

  // Starts job, which owns what it works on; returns when the job first waits or ends.
  // While a job runs, job runs here at once (the operations refuse a second job).
  void Run(std::function<void()> job);
  // Runs job to its end before returning, waiting in a loop here: for the few commands
  // whose caller needs the job's result at once (a drag's data, a fetched copy).
  void RunHere(const std::function<void()>& job);
  bool Running() const { return fiber_ != nullptr || depth_ > 0; }
  // A close asked for: Stop is set, open menus and dialogs close, and the window closes
  // once the job has unwound.
  void CloseAfterJob();
  bool Closing() const { return closePending_; }
  // The window is going away: the running job is stopped, silenced and run to its end here.
  void Unwind();
  // The window has closed: no job starts any more.
  void WindowClosed() { closed_ = true; }
  // Runs after each job has ended (the window's deferred work: a relist, a refusal's note).
  void SetAfterJob(std::function<void()> afterJob) { afterJob_ = std::move(afterJob); }

 private:
  void Begin();
  void Continue();
  void End();

  AppState& state_;
  QtEventPort& events_;
  QAction* stopAction_;
  QWidget* window_;
  std::unique_ptr<platform::JobFiber> fiber_;
  std::function<void()> afterJob_;
  int depth_ = 0;  // RunHere's jobs
  bool closePending_ = false;
  bool closed_ = false;
};

}  // namespace tavrix::ui
