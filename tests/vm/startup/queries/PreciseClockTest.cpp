// The precise clock: milliseconds carried by the tick count, and a fresh
// start from the clock when it was set or a day went by.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/Clock.h"
#include "vm/startup/queries/PreciseClock.h"

namespace {

constexpr uint64_t kMs = platform::kFileTicksPerMillisecond;

uint32_t nMsOfDay(const platform::SystemTime& t) {
  return ((uint32_t(t.hour) * 60 + t.minute) * 60 + t.second) * 1000 + t.milliseconds;
}

class PreciseClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    platform::SystemTime start{2026, 12, 0, 27, 10, 0, 0, 0};
    ASSERT_TRUE(platform::SystemTimeToFileTime(start, &start_));
    clock_.SetUtcFileTime(start_);
  }

  uint64_t start_ = 0;
  platform::TestClock clock_{0, 5000 * kMs};
  platform::ScopedClock installed_{clock_};
  CPreciseClock precise_;
};

TEST_F(PreciseClockTest, ReadingsTenMillisecondsApartDifferByTenOnAWholeSecondClock) {
  const uint32_t first = nMsOfDay(precise_.LocalTime());
  clock_.Advance(10 * kMs);
  clock_.SetUtcFileTime(start_);  // the clock still shows the whole second
  const platform::SystemTime second = precise_.LocalTime();
  EXPECT_EQ(nMsOfDay(second), first + 10);
  EXPECT_EQ(second.day, 27);
  EXPECT_EQ(second.year, 2026);
}

TEST_F(PreciseClockTest, AClockSetByMoreThanTwoSecondsIsFollowed) {
  const uint32_t first = nMsOfDay(precise_.LocalTime());
  clock_.SetUtcFileTime(start_ + 2000 * kMs);
  EXPECT_EQ(nMsOfDay(precise_.LocalTime()), first) << "exactly two seconds is still allowed";
  clock_.SetUtcFileTime(start_ + 2001 * kMs);
  EXPECT_EQ(nMsOfDay(precise_.LocalTime()), first + 2001);
  clock_.Advance(7 * kMs);
  EXPECT_EQ(nMsOfDay(precise_.LocalTime()), first + 2008) << "carried on from the new base";
}

TEST_F(PreciseClockTest, ADayBoundaryStartsAgainFromTheClock) {
  platform::SystemTime late{2026, 12, 0, 27, 23, 59, 59, 995};
  uint64_t lateTime = 0;
  ASSERT_TRUE(platform::SystemTimeToFileTime(late, &lateTime));
  clock_.SetUtcFileTime(lateTime);
  EXPECT_EQ(nMsOfDay(precise_.LocalTime()), 86399995u);
  clock_.Advance(5 * kMs);
  const platform::SystemTime midnight = precise_.LocalTime();
  EXPECT_EQ(nMsOfDay(midnight), 0u) << "never hour 24";
  EXPECT_EQ(midnight.day, 28);
}

}  // namespace
