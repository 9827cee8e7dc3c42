// The deadline scheduler with a fixed clock: due deadlines are served at
// once, later ones when the clock reaches them, in order; the thread ends
// with the last task.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "database/records/DeadlineScheduler.h"
#include "platform/Clock.h"

namespace {

class CountingTask final : public CScheduledTask {
 public:
  void OnTimer() noexcept override { fired.fetch_add(1); }
  std::atomic<int> fired{0};
};

bool bEventually(const std::atomic<int>& value, int wanted) {
  for (int i = 0; i < 2000 && value.load() != wanted; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return value.load() == wanted;
}

TEST(DeadlineScheduler, ServesDeadlinesWhenTheClockReachesThem) {
  platform::TestClock clock(uint64_t(13) << 56);
  platform::Clock* previous = platform::InstallClock(&clock);
  CountingTask first, second;
  CDeadlineScheduler::Register(&first);
  EXPECT_TRUE(CDeadlineScheduler::bRunning());
  CDeadlineScheduler::Register(&second);
  first.ScheduleIn(0);  // due now: served at once
  EXPECT_TRUE(bEventually(first.fired, 1));
  first.ScheduleIn(30);
  first.ScheduleIn(10);
  second.ScheduleIn(20);
  EXPECT_EQ(first.nDeadlineCount(), 2u);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(first.fired.load(), 1) << "nothing due yet";
  clock.Advance(uint64_t(20) * 10000000);
  CDeadlineScheduler::Wake();
  EXPECT_TRUE(bEventually(first.fired, 2)) << "the deadline at 10";
  EXPECT_TRUE(bEventually(second.fired, 1)) << "the deadline at 20";
  EXPECT_EQ(first.nDeadlineCount(), 1u) << "30 is still ahead";
  CDeadlineScheduler::FireAll();
  EXPECT_EQ(first.fired.load(), 3);
  EXPECT_EQ(second.fired.load(), 2);
  CDeadlineScheduler::Remove(&second);
  EXPECT_TRUE(CDeadlineScheduler::bRunning()) << "first is still registered";
  CDeadlineScheduler::Remove(&first);
  EXPECT_FALSE(CDeadlineScheduler::bRunning()) << "the last one ends the scheduler";
  CDeadlineScheduler::Remove(&first);  // not registered: nothing
  platform::InstallClock(previous);
}

}  // namespace
