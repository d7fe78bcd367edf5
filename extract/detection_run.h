// What the detections need around their unpacker runs: whether a run's output can be read,
// and what they report back to the window between entries.
#pragma once
#include <functional>
#include <string>

#include "unpacker/run_result.h"

namespace tavrix {

// A run whose output cannot be read: not completed, or nothing printed. The verdict is the
// run's outcome, never words in the output (a listed name may read "error").
bool RunGaveNothing(const RunResult& run);

// Everything a detection loop reports back to the window between entries.
struct DetectionHooks {
  std::function<bool()> stopRequested;                 // Stop was pressed
  std::function<void(std::size_t done)> progress;      // entries handled so far
  std::function<void(const std::string& text)> log;    // output for the unpacker log
};

}  // namespace tavrix
