/*
 * Treats an unpacker run as empty unless it completed and printed something TrimControl keeps.
 */
#include "extract/detection_run.h"

#include "core/ascii_text.h"

namespace tavrix {

bool RunGaveNothing(const RunResult& run) {
  return run.outcome != RunOutcome::Completed || TrimControl(run.output).empty();
}

}  // namespace tavrix
