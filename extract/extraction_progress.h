// The progress bar of an extraction, fed from the "#" marks the unpacker prints before
// each file. The bar is told only when its position moved by a visible step, so a run of
// a hundred thousand files does not repaint it a hundred thousand times.
#pragma once
#include <cstdint>
#include <string_view>

#include "unpacker/output_lines.h"

namespace tavrix {

class ExtractionProgress {
 public:
  // maximum: the files the job expects; steps: how many updates a full bar gets at most.
  explicit ExtractionProgress(std::int64_t maximum, std::int64_t steps = 1000);

  // Counts the marks in the next chunk of output. True when the position to show changed
  // by at least one step, or reached the maximum.
  bool Add(std::string_view chunk);
  // The same for a count of files kept elsewhere (the runner counts the marks itself).
  bool MoveTo(std::int64_t seen);

  // Files seen so far, never beyond the maximum (duplicates may be reported twice).
  std::int64_t Position() const;
  std::int64_t Maximum() const { return maximum_; }

 private:
  ProgressMarks marks_;
  std::int64_t maximum_;
  std::int64_t step_;
  std::int64_t seen_ = 0;
  std::int64_t shown_ = 0;
};

}  // namespace tavrix
