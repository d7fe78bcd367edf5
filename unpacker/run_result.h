// How one unpacker run ended and what it printed: the one result every caller of the
// runner reads, from the open's steps to the detections and the extraction's closing steps.
#pragma once
#include <functional>
#include <string>

namespace tavrix {

enum class RunOutcome {
  Completed,  // the unpacker ran to its end and reported no known failure
  Failed,     // a known failure was reported to the user, or nothing could be started, or
              // the unpacker was killed, exited with a non-zero status or flooded its output
  Stopped,    // the stop flag ended the run
};

struct RunResult {
  RunOutcome outcome = RunOutcome::Failed;
  // Failed: the first failure row that applied (1-based); 0 when nothing was started.
  int failureRow = 0;
  // The output converted to the ANSI code page; for a stop, what arrived before it.
  // Over-long lines keep only their start.
  std::string output;
  // How the unpacker ended: its exit code and the signal that ended it (0: none); -1 and
  // 0 when it was stopped or ended by the runner.
  int exitCode = -1;
  int endSignal = 0;
  bool overflowed = false;  // more output than a run keeps; the unpacker was ended

  bool Completed() const { return outcome == RunOutcome::Completed; }
  bool Stopped() const { return outcome == RunOutcome::Stopped; }
};

// One unpacker command run to its result; the open's steps and the detections take one so
// that tests can hand them a recorded output instead of the runner.
using RunCommand = std::function<RunResult(const std::string& commandLine)>;

}  // namespace tavrix
