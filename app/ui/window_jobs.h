// How the main window runs its jobs (opens, detections, single-entry actions, the
// extraction, the [Code] view): with Stop shown, one inside another at most, and a close
// asked for meanwhile carried out once the outermost job has unwound.
#pragma once
#include <functional>

class QAction;
class QWidget;

namespace tavrix {
struct AppState;
}

namespace tavrix::ui {

class WindowJobs {
 public:
  WindowJobs(AppState& state, QAction* stopAction, QWidget* window);

  void Run(const std::function<void()>& job);
  bool Running() const { return depth_ > 0; }
  // The window's close waits for the job that runs now.
  void CloseAfterJob() { closePending_ = true; }
  // The window has closed: no job starts any more.
  void WindowClosed() { closed_ = true; }

 private:
  AppState& state_;
  QAction* stopAction_;
  QWidget* window_;
  int depth_ = 0;
  bool closePending_ = false;
  bool closed_ = false;
};

}  // namespace tavrix::ui
