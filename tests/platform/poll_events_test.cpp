#include <gtest/gtest.h>

#include "platform/poll_events.h"

namespace tavrix::platform {
namespace {

// A wait lasts until the next timer is due, not a fraction of a millisecond short of it:
// one that woke early would find nothing due and turn again without waiting at all, over
// and over, while the program waits for its child.
TEST(PollEventsTest, ATimerIsDueAfterOneWait) {
  for (int interval : {1, 5, 10}) {
    SCOPED_TRACE(interval);
    PollEvents events;
    int ticks = 0;
    const auto timer = events.Every(interval, [&] { ++ticks; });
    events.WaitForEvents();
    EXPECT_EQ(ticks, 1);
  }
}

}  // namespace
}  // namespace tavrix::platform
