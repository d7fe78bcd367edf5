// The progress port over the main window's status bar, progress strip and taskbar button.
#pragma once
#include <functional>

#include "core/ports.h"

namespace tavrix::ui {

// Declared only, since the port keeps references and needs the widgets' full types only in its
// source.
class MainStatusBar;
class ProgressStrip;
class TaskbarProgress;

// Holds the widgets by reference and owns none of them, so the status bar, strip and taskbar
// button must outlive the port.
class QtProgressPort final : public ProgressPort {
 public:
  QtProgressPort(MainStatusBar& status, ProgressStrip& strip, TaskbarProgress& taskbar,
                 std::function<void()> stopElapsedTimer);

  void SetStatusText(int panel, const std::string& text) override;
  void SetProgressMax(std::int64_t max) override;
  void SetProgressPosition(std::int64_t position) override;
  std::int64_t ProgressPosition() const override;
  std::int64_t ProgressMax() const override;
  void SetTaskbarProgress(std::int64_t position, std::int64_t max) override;
  void StopElapsedTimer() override;

 private:
  MainStatusBar& status_;
  ProgressStrip& strip_;
  TaskbarProgress& taskbar_;
  // May be empty, and StopElapsedTimer then does nothing.
  std::function<void()> stopElapsedTimer_;
};

}  // namespace tavrix::ui
