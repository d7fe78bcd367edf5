// Pieces both benchmarks share: a stopwatch, a bare child run into a file, and quiet ports.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/ports.h"

namespace tavrix::bench {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// What one child process took: wall time, and the CPU time it used (user + system), which
// a busy machine disturbs less. Seconds; -1 when it could not start.
struct ChildTimes {
  double wall = -1, cpu = -1;
  long peakKb = -1;  // the most memory it held (resident), in kilobytes
  int exitCode = -1;  // -1 when it did not end by itself
};

// One plain child process with its output going straight into a file, and its messages
// too when err names one (else they stay on this program's stderr).
inline ChildTimes TimedRun(const std::vector<std::string>& args, const std::string& out, const std::string& err = {}) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (!err.empty())
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const auto start = Clock::now();
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ChildTimes t;
  if (failed) return t;
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  t.wall = Seconds(start);
  auto seconds = [](const timeval& v) { return double(v.tv_sec) + double(v.tv_usec) / 1e6; };
  t.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  t.peakKb = usage.ru_maxrss;
  if (WIFEXITED(status)) t.exitCode = WEXITSTATUS(status);
  return t;
}

// The wall time alone; -1 when the program cannot start.
inline double RawRun(const std::vector<std::string>& args, const std::string& out) {
  return TimedRun(args, out).wall;
}

class SilentProgress final : public ProgressPort {
 public:
  void SetStatusText(int, const std::string&) override {}
  void SetProgressMax(std::int64_t) override {}
  void SetProgressPosition(std::int64_t) override {}
  std::int64_t ProgressPosition() const override { return 0; }
  std::int64_t ProgressMax() const override { return 0; }
  void SetTaskbarProgress(std::int64_t, std::int64_t) override {}
  void StopElapsedTimer() override {}
};

// Any message would spoil the figures, so it is printed and answered with OK.
class PrintMessages final : public MessagePort {
 public:
  int MsgDlg(const MessageRequest& request) override {
    std::fprintf(stderr, "message: %s\n", request.text.c_str());
    return MsgResult::Ok;
  }
};

}  // namespace tavrix::bench
