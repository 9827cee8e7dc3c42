/*
 * Runs CFieldTimer under a test clock and counts its callbacks. Starting a timer enters its
 * address in a shared map under activeId, FieldTimerProc takes that identifier, and stopping
 * removes the entry. The tests let time go by through Pass, so the tick counts are exact.
 */
#include <gtest/gtest.h>

#include "controls/objectmodel/library/StaticObjects.h"
#include "controls/objectmodel/timers/FieldTimer.h"
#include "platform/Clock.h"
#include "platform/ui/Input.h"
#include "platform/ui/Testing.h"

namespace {

class FieldTimerTest : public ::testing::Test {
 protected:
  static void Count(void* context, uint32_t) noexcept { ++*static_cast<int*>(context); }
  void Pass(uint32_t milliseconds) {
    // Advancing makes the timers due, and the idle run then delivers them.
    platform::ui::AdvanceClock(clock, milliseconds);
    platform::ui::RunUntilIdle();
  }
  platform::TestClock clock{0x01D0000000000000ull, 0};
  // Declared after clock, because it is built from it and must be destroyed first.
  platform::ScopedClock scoped{clock};
};

TEST_F(FieldTimerTest, TicksEveryQuarterSecondUnderTheClock) {
  int ticks = 0;
  CFieldTimer timer;
  timer.context = &ticks;
  timer.callback = Count;
  timer.Start();
  ASSERT_NE(timer.activeId, 0u);
  // 249 + 1 = 250 puts the checks on both sides of the first tick.
  Pass(249);
  EXPECT_EQ(ticks, 0);
  Pass(1);
  EXPECT_EQ(ticks, 1);
  Pass(250);
  EXPECT_EQ(ticks, 2);
  timer.Stop();
  Pass(500);
  EXPECT_EQ(ticks, 2);
}

TEST_F(FieldTimerTest, RestartingTakesTheNextIdentifierAndDropsTheOldEntry) {
  int ticks = 0;
  CFieldTimer timer;
  timer.context = &ticks;
  timer.callback = Count;
  timer.Start();
  uint32_t first = timer.requestedId;
  uint32_t firstActive = timer.activeId;
  timer.Start();
  EXPECT_EQ(timer.requestedId, first + 1);
  uintptr_t found = 0;
  EXPECT_FALSE(TimerMap().bFind(firstActive, &found));
  // One entry is left, the restarted timer's; the map is keyed by activeId, not requestedId.
  EXPECT_EQ(TimerMap().nCount(), 1u);
  FieldTimerProc(0, 0, firstActive, 0);  // a late tick of the stopped timer does nothing
  EXPECT_EQ(ticks, 0);
  FieldTimerProc(0, 0, 0, 0);
  timer.Stop();
  EXPECT_EQ(TimerMap().nCount(), 0u);
}

TEST_F(FieldTimerTest, StoppingOneTimerKeepsTheOthersEntry) {
  int firstTicks = 0, secondTicks = 0;
  CFieldTimer first, second;
  first.context = &firstTicks;
  first.callback = Count;
  second.context = &secondTicks;
  second.callback = Count;
  first.Start();
  second.Start();
  EXPECT_EQ(TimerMap().nCount(), 2u);
  first.Stop();
  EXPECT_EQ(TimerMap().nCount(), 1u);
  uintptr_t found = 0;
  ASSERT_TRUE(TimerMap().bFindInt(second.activeId, &found));
  EXPECT_EQ(found, reinterpret_cast<uintptr_t>(&second));
  Pass(250);
  EXPECT_EQ(firstTicks, 0);
  EXPECT_EQ(secondTicks, 1);
  // The map holds the address of this local object, so the entry has to go before the object does.
  second.Stop();
  EXPECT_EQ(TimerMap().nCount(), 0u);
}

}  // namespace
