#include "extract/detection_run.h"

#include "core/ascii_text.h"

namespace tavrix {

bool RunGaveNothing(const DetectionRun& run) {
  return run.end != RunEnd::Completed || TrimControl(run.output).empty();
}

}  // namespace tavrix
