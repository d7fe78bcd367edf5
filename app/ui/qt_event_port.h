// The event port over Qt's event loop: a socket notifier on the unpacker's pipe and timers,
// so whichever loop runs (the main one, a menu's, a modal dialog's) reads the output.
// A window job waits on it without a loop of its own: the job hands the thread back, and
// the next callback of the port resumes it from whichever loop runs.
#pragma once
#include <memory>

#include "core/ports.h"

class QObject;

namespace tavrix::ui {

class QtEventPort final : public EventPort {
 public:
  QtEventPort();
  ~QtEventPort() override;

  std::unique_ptr<Watch> WatchReadable(std::intptr_t handle, std::function<void()> onReady) override;
  std::unique_ptr<Watch> Every(int intervalMs, std::function<void()> onTick) override;
  // Inside a window job: suspends the job until a callback of this port has run. Else, and
  // inside a loop the job opened itself (a dialog of its own), runs the loop here.
  void WaitForEvents() override;

  // The window's job pipeline: resume runs the waiting job on (posted, so never inside a
  // callback whose source the job may end).
  void SetJobResumer(std::function<void()> resume) { resume_ = std::move(resume); }
  // Called by the pipeline as it resumes its job: the loop level the job's waits belong to.
  void JobResumedHere();

 private:
  void WakeJob();

  std::function<void()> resume_;
  std::unique_ptr<QObject> wakeTarget_;  // the posted resumes die with the port
  int jobLoopLevel_ = 0;
  bool jobWaiting_ = false;
  bool wakePosted_ = false;
};

// The logic's "let pending window messages run" for the Qt event loop.
class QtPump final : public PumpPort {
 public:
  void ProcessPendingEvents() override;
};

}  // namespace tavrix::ui
