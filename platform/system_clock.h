// The real clock: steady time in milliseconds.
#pragma once
#include "core/ports.h"

namespace tavrix {

class SystemClock final : public ClockPort {
 public:
  std::int64_t NowMilliseconds() const override;
};

}  // namespace tavrix
