#ifndef _WIN32
#include "platform/child_process.h"

#include <chrono>
#include <thread>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavrix::platform {

namespace {

constexpr int kPipeBytes = 1 << 20;  // the usual ceiling for unprivileged processes

int EndSignalOf(int status) { return WIFSIGNALED(status) ? WTERMSIG(status) : 0; }

int DecodeStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

void SetError(std::string* error, const std::string& what, int code) {
  if (error) *error = what + ": " + std::strerror(code);
}

}  // namespace

ChildProcess::~ChildProcess() {
  if (pid_ > 0) Terminate();
  ClosePipe();
  CloseExitHandle();
}

bool ChildProcess::Start(const std::vector<std::string>& argv, std::string* error) {
  if (argv.empty() || argv[0].empty()) {
    if (error) *error = "empty command line";
    return false;
  }
  int output[2];
  if (pipe2(output, O_CLOEXEC) != 0) {
    SetError(error, "pipe", errno);
    return false;
  }
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  // posix_spawn rather than fork: the program's own memory (a large list among it) is
  // neither copied nor marked copy-on-write for every unpacker run, and a failed exec is
  // reported by its return value.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(output[1]);
  if (failed != 0) {
    close(output[0]);
    SetError(error, "cannot execute " + argv[0], failed);
    return false;
  }
  pid_ = pid;
  readFd_ = output[0];
  CloseExitHandle();
#ifdef SYS_pidfd_open
  // Readable when the process ends (and closed on exec): a wait that expects its end
  // need not poll for it.
  exitFd_ = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#endif
#ifdef F_SETPIPE_SZ
  // A roomy pipe keeps the child writing while the parent's event loop is busy elsewhere
  // (painting, filling a list) instead of blocking on a full one. Best effort: the
  // default size still works, only slower.
  fcntl(readFd_, F_SETPIPE_SZ, kPipeBytes);
#endif
  fcntl(readFd_, F_SETFL, fcntl(readFd_, F_GETFL) | O_NONBLOCK);
  exitCode_ = -1;
  endSignal_ = 0;
  outputEnded_ = false;
  return true;
}

std::size_t ChildProcess::BytesAvailable() const {
  if (readFd_ < 0) return 0;
  int count = 0;
  if (ioctl(readFd_, FIONREAD, &count) != 0 || count < 0) return 0;
  return static_cast<std::size_t>(count);
}

std::size_t ChildProcess::Read(char* buffer, std::size_t maxBytes) {
  if (readFd_ < 0 || maxBytes == 0) return 0;
  for (;;) {
    ssize_t n = read(readFd_, buffer, maxBytes);
    if (n > 0) return static_cast<std::size_t>(n);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) outputEnded_ = true;
    return 0;  // nothing waiting, or end of output
  }
}

std::intptr_t ChildProcess::ReadHandle() const { return readFd_; }

std::intptr_t ChildProcess::ExitHandle() const { return exitFd_; }

bool ChildProcess::IsRunning() {
  if (pid_ <= 0) return false;
  int status = 0;
  pid_t r = waitpid(pid_, &status, WNOHANG);
  if (r == 0) return true;
  if (r == pid_) {
    exitCode_ = DecodeStatus(status);
    endSignal_ = EndSignalOf(status);
  }
  pid_ = -1;
  return false;
}

void ChildProcess::Terminate() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  exitCode_ = DecodeStatus(status);
  endSignal_ = EndSignalOf(status);
  pid_ = -1;
}

void ChildProcess::Interrupt(int graceMs) {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMs);
  while (IsRunning()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      Terminate();
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));  // waiting for the child's own clean-up
  }
}

void ChildProcess::ClosePipe() {
  if (readFd_ >= 0) close(readFd_);
  readFd_ = -1;
}

void ChildProcess::CloseExitHandle() {
  if (exitFd_ >= 0) close(exitFd_);
  exitFd_ = -1;
}

}  // namespace tavrix::platform
#endif
