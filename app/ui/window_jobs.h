// The main window's one job pipeline. A job (an open, a detection, a single-entry action,
// the extraction, the [Code] view) runs on a stack of its own: each wait for the unpacker,
// a worker thread or the [Code] helper returns the thread to the event loop, and the end
// of the wait resumes the job from whichever loop runs, so a menu or a dialog held open
// never holds the job. One job at a time: the job takes its inputs when it starts, Stop is
// shown while it runs, and a close asked for meanwhile stops it and closes the window once
// it has unwound. What a job throws ends that job alone: it is logged and shown.
#pragma once
#include <exception>
#include <functional>
#include <memory>

class QAction;
class QWidget;

namespace tavrix {
struct AppState;
class LanguageTexts;
class LogPort;
class MessagePort;
namespace platform {
class JobFiber;
}
}  // namespace tavrix

namespace tavrix::ui {

class QtEventPort;

// How a command started while another job runs is turned away.
enum class Refusal { Silent, PleaseWait };

// Where a job's unexpected failure is told.
struct JobReports {
  MessagePort& messages;
  LogPort& log;
  const LanguageTexts& texts;
};

class WindowJobs {
 public:
  WindowJobs(AppState& state, QtEventPort& events, JobReports reports, QAction* stopAction, QWidget* window);
  // A job still suspended here is unwound: the destructors on its stack run.
  ~WindowJobs();

  // Starts job, which owns what it works on; returns when the job first waits or ends.
  // While a job runs (this call may come from an event the job's own wait let through),
  // job is not run: the command is refused as refusal says.
  void Run(std::function<void()> job, Refusal refusal = Refusal::Silent);
  // Runs job to its end before returning, waiting in a loop here: for the few commands
  // whose caller needs the job's result at once (a drag's data, a fetched copy). Refused
  // silently while a job runs.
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
  void ReportFailure(const std::exception_ptr& failure);

  AppState& state_;
  QtEventPort& events_;
  JobReports reports_;
  QAction* stopAction_;
  QWidget* window_;
  std::unique_ptr<platform::JobFiber> fiber_;
  std::function<void()> afterJob_;
  int depth_ = 0;  // RunHere's jobs
  bool closePending_ = false;
  bool closed_ = false;
};

}  // namespace tavrix::ui
