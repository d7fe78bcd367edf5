/*
 * Steady-clock milliseconds from an unspecified epoch: only differences between readings mean
 * anything.
 */
#include "platform/system_clock.h"

#include <chrono>

namespace tavrix {

std::int64_t SystemClock::NowMilliseconds() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace tavrix
