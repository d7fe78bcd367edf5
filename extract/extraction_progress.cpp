/*
 * Turns the unpacker's file marks into a bar position that is reported only at visible steps. Add
 * and MoveTo both update the count of files seen. The shown position changes only after a step's
 * worth of progress, or on reaching the maximum.
 */
#include "extract/extraction_progress.h"

#include <algorithm>

namespace tavrix {

// Example: maximum 100000 with 1000 steps gives a step of 100; maximum 500 gives 0 by division,
// raised to 1.
ExtractionProgress::ExtractionProgress(std::int64_t maximum, std::int64_t steps)
    : maximum_(std::max<std::int64_t>(maximum, 0)),
      step_(std::max<std::int64_t>(maximum_ / std::max<std::int64_t>(steps, 1), 1)) {}

bool ExtractionProgress::Add(std::string_view chunk) { return MoveTo(seen_ + marks_.Count(chunk)); }

bool ExtractionProgress::MoveTo(std::int64_t seen) {
  seen_ = seen;
  const std::int64_t position = Position();
  if (position == shown_) return false;
  // Reaching the maximum is reported even when the last move is smaller than a step, so the bar
  // always ends full.
  if (position - shown_ < step_ && position < maximum_) return false;
  shown_ = position;
  return true;
}

std::int64_t ExtractionProgress::Position() const { return std::min(seen_, maximum_); }

}  // namespace tavrix
