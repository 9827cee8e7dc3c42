/*
 * Checks when timers become WM_TIMER messages, using the fixture's clock, which the tests move by
 * hand. A timer is set, the clock is advanced, and then either RunUntilIdle delivers the messages
 * for the spy to count or PeekMessage looks for them directly.
 */
#include <gtest/gtest.h>

#include "platform/ui/Input.h"
#include "tests/platform/ui/UiFixture.h"

namespace platform::ui {
namespace {

TEST_F(UiTest, ElapseZeroTicksOnEveryIdlePass) {
  Hwnd window = Make(WS_POPUP, {0, 0, 10, 10});
  // An elapse of 0 is due without the clock moving; two idle passes give two ticks, not an endless
  // run within one pass.
  SetTimer(window, 2, 0, nullptr);
  RunUntilIdle();
  RunUntilIdle();
  EXPECT_EQ(spy_.Count(window, WM_TIMER), 2u);
}

TEST_F(UiTest, TimerFiresOnTheClockAndAgainAfterItsElapse) {
  Hwnd window = Make(WS_POPUP, {0, 0, 10, 10});
  SetTimer(window, 0x3fff, 100, nullptr);
  RunUntilIdle();
  EXPECT_EQ(spy_.Count(window, WM_TIMER), 0u);
  // One short of the elapse of 100, so the next step of 1 lands exactly on the due time.
  AdvanceClock(clock_, 99);
  RunUntilIdle();
  EXPECT_EQ(spy_.Count(window, WM_TIMER), 0u);
  AdvanceClock(clock_, 1);
  RunUntilIdle();
  EXPECT_EQ(spy_.Count(window, WM_TIMER), 1u);
  AdvanceClock(clock_, 250);  // late: still one message
  RunUntilIdle();
  EXPECT_EQ(spy_.Count(window, WM_TIMER), 2u);
}

TEST_F(UiTest, KilledTimerLeavesNoPendingMessage) {
  Hwnd window = Make(WS_POPUP, {0, 0, 10, 10});
  SetTimer(window, 1400, 10, nullptr);
  AdvanceClock(clock_, 20);
  Message m;
  // PM_NOREMOVE leaves the message where it is, so the second peek would find it again if
  // KillTimer did not take it away.
  ASSERT_TRUE(PeekMessage(&m, 0, WM_TIMER, WM_TIMER, PM_NOREMOVE));
  EXPECT_TRUE(KillTimer(window, 1400));
  EXPECT_FALSE(PeekMessage(&m, 0, WM_TIMER, WM_TIMER, PM_NOREMOVE));
  EXPECT_FALSE(KillTimer(window, 1400));
}

TEST_F(UiTest, SettingTheSameTimerTwiceKeepsOne) {
  Hwnd window = Make(WS_POPUP, {0, 0, 10, 10});
  EXPECT_EQ(SetTimer(window, 2469, 10, nullptr), 2469u);
  // The same window and id replace the first timer; two timers would give a count of 2.
  EXPECT_EQ(SetTimer(window, 2469, 10, nullptr), 2469u);
  AdvanceClock(clock_, 10);
  RunUntilIdle();
  EXPECT_EQ(spy_.Count(window, WM_TIMER), 1u);
}

int gThreadTicks = 0;
void CountTick(Hwnd, uint32_t message, uint32_t, uint32_t) { gThreadTicks += message == WM_TIMER; }

TEST_F(UiTest, ThreadTimersCallTheirProcedure) {
  uint32_t id = SetTimer(0, 0, 5, CountTick);
  EXPECT_NE(id, 0u);
  // Without a window the id is chosen by the call, so equal arguments make a second timer. Both
  // fire after 5, giving 2 ticks.
  EXPECT_NE(SetTimer(0, 0, 5, CountTick), id);
  AdvanceClock(clock_, 5);
  RunUntilIdle();
  EXPECT_EQ(gThreadTicks, 2);
}

TEST_F(UiTest, DestroyedWindowLosesItsTimers) {
  Hwnd window = Make(WS_POPUP, {0, 0, 10, 10});
  // Due at once, so the peek would find a message if the timer outlived its window.
  SetTimer(window, 7, 0, nullptr);
  DestroyWindow(window);
  Message m;
  EXPECT_FALSE(PeekMessage(&m, 0, WM_TIMER, WM_TIMER, PM_NOREMOVE));
}

}  // namespace
}  // namespace platform::ui
