// A child process whose standard output and error share one pipe that the parent reads
// when the event loop says it is ready.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tavrix::platform {

class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();  // terminates a process still running and reaps it
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts argv[0] (looked up on PATH when it has no slash) directly, never through a
  // shell. Standard input is empty. False when the pipe or the process cannot be
  // created, including a program that does not exist or cannot be executed.
  bool Start(const std::vector<std::string>& argv, std::string* error = nullptr);

  // Bytes waiting in the pipe right now; never blocks.
  std::size_t BytesAvailable() const;
  // Reads at most maxBytes of what is waiting; never blocks. Returns the count read.
  std::size_t Read(char* buffer, std::size_t maxBytes);
  // True once a read found the pipe closed by every writer: no more output will come.
  bool OutputEnded() const { return outputEnded_; }
  // The pipe's read end, for the event loop to watch; -1 when there is none.
  std::intptr_t ReadHandle() const;
  // A handle that turns readable once the process has ended, for the event loop to
  // watch; -1 where the system has none (then only IsRunning tells).
  std::intptr_t ExitHandle() const;
  // Reaps the process when it has ended; true while it still runs.
  bool IsRunning();
  // Exit code once ended (128 + signal number for a killed process), -1 before.
  int ExitCode() const { return exitCode_; }
  // The signal that ended the process, 0 when it exited by itself (or still runs).
  int EndSignal() const { return endSignal_; }
  // Kills the process and waits for it, so no zombie remains.
  void Terminate();
  // Asks the process to end (SIGTERM), so it can remove what it left half-done, and
  // kills it when it has not ended within graceMs.
  void Interrupt(int graceMs);

 private:
  void ClosePipe();
  void CloseExitHandle();
#ifdef _WIN32
  void* process_ = nullptr;
  void* readEnd_ = nullptr;
#else
  int pid_ = -1;
  int readFd_ = -1;
  int exitFd_ = -1;
#endif
  int exitCode_ = -1;
  int endSignal_ = 0;
  bool outputEnded_ = false;
};

}  // namespace tavrix::platform
