/*
 * Checks the choice of timer source from system version and counter frequency, then the running
 * source, which is started before its ticks are read.
 */
#include <gtest/gtest.h>

#include "vm/startup/library/TimerSource.h"

namespace {

TEST(TimerSource, UsesTheCounterOnlyOnNewerSystemsThatHaveOne) {
  const struct {
    uint32_t major;
    uint64_t frequency;
    uint32_t kind;
    // The frequency expected: major 4 ignores the 3579545 counter and gets 1000, as does major 5
    // with frequency 0.
    uint64_t ticks;
  } cases[] = {{4, 3579545, 1, 1000}, {5, 3579545, 2, 3579545}, {5, 0, 1, 1000}, {0, 0, 1, 1000}};
  for (const auto& c : cases) {
    STimerSource source = ChooseTimerSource(c.major, c.frequency);
    EXPECT_EQ(source.kind, c.kind) << c.major;
    EXPECT_EQ(source.frequency, c.ticks) << c.major;
  }
}

TEST(TimerSource, TicksMoveForwards) {
  StartTimerSource();
  uint64_t first = nVmTicks();
  EXPECT_GE(nVmTicks(), first);
  EXPECT_GT(VmTimerSource().frequency, 0u);
}

}  // namespace
