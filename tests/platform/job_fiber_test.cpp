#include "platform/job_fiber.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace tavrix {
namespace {

// A job's steps run in order across its waits, each resumed from the caller's side, and
// the job keeps its own locals across them.
TEST(JobFiber, StepsRunInOrderAcrossSuspensions) {
  std::string trace;
  platform::JobFiber* fiber = nullptr;
  platform::JobFiber job([&] {
    std::string own = "a";
    trace += own;
    EXPECT_EQ(platform::JobFiber::Current(), fiber);
    fiber->Suspend();
    own += "b";
    trace += own;
    fiber->Suspend();
    trace += "c";
  });
  fiber = &job;
  job.Resume();
  EXPECT_EQ(platform::JobFiber::Current(), nullptr);
  trace += "|";
  job.Resume();
  trace += "|";
  EXPECT_FALSE(job.Finished());
  job.Resume();
  EXPECT_TRUE(job.Finished());
  EXPECT_EQ(trace, "a|ab|c");
}

TEST(JobFiber, WhatTheJobThrowsReachesTheResumer) {
  platform::JobFiber job([] { throw std::runtime_error("broken"); });
  EXPECT_THROW(job.Resume(), std::runtime_error);
  EXPECT_TRUE(job.Finished());
}

}  // namespace
}  // namespace tavrix
