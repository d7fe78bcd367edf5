/*
 * Serves ClockPort from the steady clock, whose milliseconds only measure elapsed time, and sleeps
 * by blocking the calling thread.
 */
#include "app/system_clock.h"

#include <chrono>
#include <thread>

namespace tavrix {

std::int64_t SystemClock::NowMilliseconds() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SystemClock::SleepMilliseconds(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace tavrix
