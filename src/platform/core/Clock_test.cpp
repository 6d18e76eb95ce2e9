#include "platform/core/Clock.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Clock, TicksAreSixtyASecondAndCanBeAdvanced) {
  const int64_t t0 = Ticks();
  const double us0 = Microseconds();
  AdvanceClockForTesting(3e6); // three seconds
  EXPECT_GE(Ticks() - t0, 180);
  EXPECT_LT(Ticks() - t0, 180 + 60 * 60); // and not wildly more, even on a slow machine
  EXPECT_GE(Microseconds() - us0, 3e6);
  EXPECT_LE(us0, Microseconds());
}
