// The real clock: steady time and sleeping on the calling thread.
#pragma once
#include "app/ports.h"

namespace tavrix {

class SystemClock final : public ClockPort {
 public:
  std::int64_t NowMilliseconds() const override;
  void SleepMilliseconds(int ms) override;
};

}  // namespace tavrix
