// What the detections need to know of one unpacker run: how it ended and what it printed.
#pragma once
#include <functional>
#include <string>

namespace tavrix {

// Completed: the run ended on its own; Failed: the runner reported one of its failures
// (already shown to the user); Stopped: the user pressed Stop.
enum class RunEnd { Completed, Failed, Stopped };

struct DetectionRun {
  RunEnd end = RunEnd::Failed;
  std::string output;
};

// A run whose output cannot be read: not completed, or nothing printed. The verdict is the
// run's end, never words in the output (a listed name may read "error").
bool RunGaveNothing(const DetectionRun& run);

// Runs one unpacker command line; the windows pass the runner here. (Named apart from the
// runner's own RunCommand, whose result carries more.)
using DetectionCommand = std::function<DetectionRun(const std::string& commandLine)>;

// Everything a detection loop reports back to the window between entries.
struct DetectionHooks {
  std::function<bool()> stopRequested;                 // Stop was pressed
  std::function<void(std::size_t done)> progress;      // entries handled so far
  std::function<void(const std::string& text)> log;    // output for the unpacker log
};

}  // namespace tavrix
