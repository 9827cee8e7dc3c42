#include "vm/interpreter/events/Stopwatch.h"

#include <gtest/gtest.h>

namespace {

TEST(Stopwatch, StoppedOnceAndNeverNegative) {
  CStopwatch watch;
  watch.Start(kStopwatchCounter);
  watch.start = ~uint64_t{0};  // a counter below the start
  EXPECT_EQ(watch.nStop(kStopwatchCounter), 0u);
  watch.elapsed = 5;
  EXPECT_EQ(watch.nStop(kStopwatchCounter), 5u);  // the first stop wins
  CStopwatch ticks;
  ticks.Start(kStopwatchTicks);
  EXPECT_LT(ticks.nStop(kStopwatchTicks), 1000u);
}

}  // namespace
