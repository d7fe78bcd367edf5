#include "platform/job_fiber.h"

#include <gtest/gtest.h>

#include <memory>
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

namespace tavrix {
namespace {

// Counts the destructors that ran on a job's stack.
struct Unwound {
  int& count;
  ~Unwound() { ++count; }
};

// A job given up while it waits is unwound: what lives on its stack is destroyed, the code
// after its wait never runs, and nothing is reported as its failure.
TEST(JobFiber, JobGivenUpWhileWaitingUnwindsItsStack) {
  int destroyed = 0;
  bool wentOn = false;
  bool failureSeen = false;
  {
    platform::JobFiber* fiber = nullptr;
    auto job = std::make_unique<platform::JobFiber>([&] {
      Unwound outer{destroyed};
      try {
        Unwound inner{destroyed};
        fiber->Suspend();
        wentOn = true;
      } catch (const std::exception&) {
        failureSeen = true;
      }
      wentOn = true;
    });
    fiber = job.get();
    job->Resume();
    EXPECT_EQ(destroyed, 0);
    job.reset();
  }
  EXPECT_EQ(destroyed, 2);
  EXPECT_FALSE(wentOn);
  EXPECT_FALSE(failureSeen);
}

// The thread's record of the exception being handled belongs to whoever resumed the job:
// a job resumed from inside a catch block may wait, and the resumer still has its own
// exception after the job threw and caught one of its own.
TEST(JobFiber, ResumerKeepsTheExceptionItHandles) {
  platform::JobFiber* fiber = nullptr;
  std::string caughtInJob;
  platform::JobFiber job([&] {
    try {
      throw std::runtime_error("job's");
    } catch (const std::runtime_error& e) {
      caughtInJob = e.what();
    }
    fiber->Suspend();
  });
  fiber = &job;
  try {
    throw std::logic_error("resumer's");
  } catch (const std::logic_error&) {
    job.Resume();
    EXPECT_EQ(caughtInJob, "job's");
    try {
      throw;
    } catch (const std::logic_error& again) {
      EXPECT_STREQ(again.what(), "resumer's");
    }
  }
  job.Resume();
  EXPECT_TRUE(job.Finished());
}

// A wait inside a catch block or in a destructor run by an unwinding exception would hand
// the job's exception to another stack: the program ends there instead.
struct ForbiddenWait {
  const char* name;
  void (*job)(platform::JobFiber*&);
};

class JobFiberForbiddenWaitTest : public ::testing::TestWithParam<ForbiddenWait> {};

TEST_P(JobFiberForbiddenWaitTest, EndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        platform::JobFiber* fiber = nullptr;
        platform::JobFiber job([&] { GetParam().job(fiber); });
        fiber = &job;
        job.Resume();
        job.Resume();
      },
      "a job waited");
}

struct WaitsWhenDestroyed {
  platform::JobFiber*& fiber;
  ~WaitsWhenDestroyed() { fiber->Suspend(); }
};

INSTANTIATE_TEST_SUITE_P(
    Waits, JobFiberForbiddenWaitTest,
    ::testing::Values(ForbiddenWait{"InsideACatchBlock",
                                    [](platform::JobFiber*& fiber) {
                                      try {
                                        throw std::runtime_error("held");
                                      } catch (const std::exception&) {
                                        fiber->Suspend();
                                      }
                                    }},
                      ForbiddenWait{"InADestructorWhileUnwinding",
                                    [](platform::JobFiber*& fiber) {
                                      try {
                                        WaitsWhenDestroyed waits{fiber};
                                        throw std::runtime_error("unwinding");
                                      } catch (const std::exception&) {
                                      }
                                    }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavrix
