#include "extract/detection_run.h"

#include "core/ascii_text.h"

namespace tavrix {

bool RunGaveNothing(const DetectionRun& run) {
  if (run.end != RunEnd::Completed || run.output.empty()) return true;
  const std::string_view trimmed = TrimControl(run.output);
  return trimmed == "error" || trimmed == "break";
}

}  // namespace tavrix
