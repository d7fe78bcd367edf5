/*
 * Tests ChildProcess, which starts a program from an argument vector without a shell, merges its
 * standard output and error into one pipe, and offers non-blocking Read and BytesAvailable along
 * with IsRunning, Terminate and ExitCode. Drain polls Read until the process has ended and the
 * pipe is empty, giving up after 20 seconds.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/child_process.h"

using tavrix::platform::ChildProcess;

namespace {

// Reads everything until the process has ended and the pipe is drained.
std::string Drain(ChildProcess& p) {
  std::string out;
  char buffer[2500];
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  bool running = true;
  // Reading goes on after the process ends while bytes remain, so output written just before exit
  // is not lost.
  while (running || p.BytesAvailable() > 0) {
    if (std::chrono::steady_clock::now() > deadline) break;
    std::size_t n = p.Read(buffer, sizeof buffer);
    out.append(buffer, n);
    // IsRunning is checked only after an empty read, and the short sleep avoids spinning while the
    // process is alive.
    if (n == 0) {
      running = p.IsRunning();
      if (running) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  return out;
}

}  // namespace

TEST(ChildProcess, CapturesOutputAndErrorInOnePipeWithoutAShell) {
  ChildProcess p;
  // Output and error arrive in the order they were written, and the exit code 3 is passed through.
  ASSERT_TRUE(p.Start({"sh", "-c", "printf 'out\\n'; printf 'err\\n' >&2; exit 3"}));
  EXPECT_EQ(Drain(p), "out\nerr\n");
  EXPECT_EQ(p.ExitCode(), 3);
}

TEST(ChildProcess, ArgumentsReachTheProgramUnchanged) {
  ChildProcess p;
  // Shell metacharacters in an argument are plain text: no shell is involved.
  ASSERT_TRUE(p.Start({"printf", "%s|", "a b", "$(touch /tmp/x)", ";rm"}));
  EXPECT_EQ(Drain(p), "a b|$(touch /tmp/x)|;rm|");
}

TEST(ChildProcess, MissingProgramFailsToStart) {
  ChildProcess p;
  std::string error;
  EXPECT_FALSE(p.Start({"/nonexistent/innounp.exe", "-v"}, &error));
  EXPECT_NE(error.find("innounp.exe"), std::string::npos);
  EXPECT_FALSE(p.IsRunning());
}

TEST(ChildProcess, ReadNeverBlocksAndTerminateEndsTheProcess) {
  ChildProcess p;
  ASSERT_TRUE(p.Start({"sleep", "30"}));
  char buffer[16];
  EXPECT_EQ(p.BytesAvailable(), 0u);
  EXPECT_EQ(p.Read(buffer, sizeof buffer), 0u);
  EXPECT_TRUE(p.IsRunning());
  p.Terminate();
  EXPECT_FALSE(p.IsRunning());
  // 137 is 128 plus signal 9, the usual report for a process killed with SIGKILL.
  EXPECT_EQ(p.ExitCode(), 128 + 9);
}

TEST(ChildProcess, LargeOutputIsDrainedCompletely) {
  ChildProcess p;
  // A million bytes is far more than a typical pipe buffer holds, so the child would stall unless
  // Drain kept reading.
  ASSERT_TRUE(p.Start({"head", "-c", "1000000", "/dev/zero"}));
  EXPECT_EQ(Drain(p).size(), 1000000u);
  EXPECT_EQ(p.ExitCode(), 0);
}
