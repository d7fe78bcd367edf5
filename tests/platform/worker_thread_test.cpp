#include "platform/worker_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/poll_events.h"

namespace tavrix {
namespace {

// The work waits for a tick of the caller's loop: it ends only if the loop turns meanwhile.
TEST(WorkerThread, TheLoopTurnsWhileTheWorkRuns) {
  platform::PollEvents events;
  std::atomic<bool> ticked{false};
  auto tick = events.Every(1, [&] { ticked = true; });
  bool waited = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  platform::RunOnWorkerThread(events, [&] {
    while (!ticked && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    waited = ticked;
  });
  EXPECT_TRUE(waited);
}

TEST(WorkerThread, WhatTheWorkThrowsReachesTheCaller) {
  platform::PollEvents events;
  EXPECT_THROW(platform::RunOnWorkerThread(events, [] { throw std::runtime_error("disk full"); }),
               std::runtime_error);
  int result = 0;
  platform::RunOnWorkerThread(events, [&] { result = 42; });
  EXPECT_EQ(result, 42);
}

}  // namespace
}  // namespace tavrix
