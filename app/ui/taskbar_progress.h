// Progress on the program's taskbar button. Linux desktops offer no portable interface
// for it, so the window holds a port that does nothing; a Windows build plugs in the
// shell's taskbar list here.
#pragma once
#include <cstdint>

namespace tavrix::ui {

class TaskbarProgress {
 public:
  enum State { None = 0, Indeterminate = 1, Normal = 2, Error = 3, Paused = 4 };
  virtual ~TaskbarProgress() = default;
  virtual void SetState(State state) = 0;
  virtual void SetValue(std::int64_t completed, std::int64_t total) = 0;
};

class NullTaskbarProgress final : public TaskbarProgress {
 public:
  void SetState(State) override {}
  void SetValue(std::int64_t, std::int64_t) override {}
};

}  // namespace tavrix::ui
