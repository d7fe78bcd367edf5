// The event loop of programs without a window (tests, benchmarks): poll(2) over the watched
// pipes with the nearest tick as its timeout.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "core/ports.h"

namespace tavrix::platform {

class PollEvents : public EventPort {
 public:
  std::unique_ptr<Watch> WatchReadable(std::intptr_t handle, std::function<void()> onReady) override;
  std::unique_ptr<Watch> Every(int intervalMs, std::function<void()> onTick) override;
  // Waits for a watched pipe or the next tick, then runs the callbacks that are due.
  void WaitForEvents() override;

 private:
  using Clock = std::chrono::steady_clock;
  struct Entry {
    int fd = -1;        // a pipe, or -1 for a tick
    int intervalMs = 0;
    Clock::time_point due;
    std::function<void()> callback;
  };
  class Registration;
  std::unique_ptr<Watch> Add(Entry entry);

  std::map<std::uint64_t, Entry> entries_;
  std::uint64_t nextId_ = 1;
};

}  // namespace tavrix::platform
