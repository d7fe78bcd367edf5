// The event port over Qt's event loop: a socket notifier on the unpacker's pipe and timers,
// so whichever loop runs (the main one, a menu's, a modal dialog's) reads the output.
#pragma once
#include "core/ports.h"

namespace tavrix::ui {

class QtEventPort final : public EventPort {
 public:
  std::unique_ptr<Watch> WatchReadable(std::intptr_t handle, std::function<void()> onReady) override;
  std::unique_ptr<Watch> Every(int intervalMs, std::function<void()> onTick) override;
  void WaitForEvents() override;
};

// The logic's "let pending window messages run" for the Qt event loop.
class QtPump final : public PumpPort {
 public:
  void ProcessPendingEvents() override;
};

}  // namespace tavrix::ui
