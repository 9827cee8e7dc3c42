/*
 * Checks which window gets pointer input and how presses are read as double taps or holds. Input
 * is injected, the loop runs until idle, and the spy's record shows which window got which
 * message. Time-dependent tests move the fixture's clock by hand instead of sleeping.
 */
#include <gtest/gtest.h>

#include "platform/ui/Input.h"
#include "platform/ui/Metrics.h"
#include "tests/platform/ui/UiFixture.h"

namespace platform::ui {
namespace {

// The window that receives a press at the point, or 0.
Hwnd PressedAt(const MessageSpy& spy, Point at) {
  InjectPointer(PointerAction::kDown, at);
  InjectPointer(PointerAction::kUp, at);
  RunUntilIdle();
  // Answers the first press on record, in the client area or outside it, so the spy must be
  // cleared before the call.
  for (const auto& e : spy.Entries())
    if (e.message == WM_LBUTTONDOWN || e.message == WM_NCLBUTTONDOWN) return e.window;
  return 0;
}

struct HitCase {
  const char* name;
  Point at;
  int expected;  // 0 parent, 1 first child, 2 second child, 3 popup, -1 none
};

class HitTestTable : public UiTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTestTable, PressGoesToTheDeepestWindowUnderIt) {
  Hwnd parent = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  Hwnd first = Make(WS_CHILD | WS_VISIBLE, {10, 10, 50, 50}, parent);
  Hwnd second = Make(WS_CHILD | WS_VISIBLE, {30, 30, 70, 70}, parent);  // below the first
  Hwnd disabled = Make(WS_CHILD | WS_VISIBLE | WS_DISABLED, {80, 80, 90, 90}, parent);
  Hwnd popup = Make(WS_POPUP | WS_VISIBLE, {60, 0, 100, 20}, 0, WS_EX_TOPMOST);
  Hwnd parked = Make(WS_POPUP | WS_VISIBLE, {-4000, -4000, -3900, -3900});
  (void)disabled;
  (void)parked;
  // Delivers what creating the windows has queued, so that clearing the spy afterwards leaves only
  // the press to be recorded.
  RunUntilIdle();
  spy_.Clear();
  // The order must match the codes in HitCase::expected, which index this array.
  Hwnd windows[] = {parent, first, second, popup};
  Hwnd got = PressedAt(spy_, GetParam().at);
  // A code of -1 expects no window and is turned into 0 before the array is indexed.
  EXPECT_EQ(got, GetParam().expected < 0 ? 0u : windows[GetParam().expected]) << GetParam().name;
}

// The point (40, 40) lies in both children and goes to the upper one, while (60, 60) lies only in
// the second. At (85, 85) the disabled child swallows the press: the parent beneath does not get
// it either.
INSTANTIATE_TEST_SUITE_P(
    Cases, HitTestTable,
    ::testing::Values(HitCase{"parent", {5, 5}, 0}, HitCase{"first over second", {40, 40}, 1},
                      HitCase{"second alone", {60, 60}, 2}, HitCase{"topmost popup", {65, 5}, 3},
                      HitCase{"disabled child drops the press", {85, 85}, -1},
                      HitCase{"outside every window", {200, 200}, -1}));

TEST_F(UiTest, DoubleTapsNeedTheClassStyleAndTheClock) {
  Hwnd window = Make(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});  // the spy class has CS_DBLCLKS
  RunUntilIdle();
  spy_.Clear();
  Tap({5, 5});
  Tap({6, 6});
  RunUntilIdle();
  EXPECT_EQ(spy_.Count(window, WM_LBUTTONDBLCLK), 1u);
  // One millisecond past the limit, so the next tap does not pair with the previous one and the
  // count stays at 1.
  AdvanceClock(clock_, kDoubleTapMs + 1);
  Tap({6, 6});
  RunUntilIdle();
  EXPECT_EQ(spy_.Count(window, WM_LBUTTONDBLCLK), 1u);
}

TEST_F(UiTest, CaptureTakesMovesOutsideTheWindow) {
  Hwnd window = Make(WS_POPUP | WS_VISIBLE, {10, 10, 20, 20});
  RunUntilIdle();
  SetCapture(window);
  spy_.Clear();
  InjectPointer(PointerAction::kMove, {100, 100});
  RunUntilIdle();
  auto entries = spy_.Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].message, WM_MOUSEMOVE);
  // The position is relative to the window: (100, 100) less its corner at (10, 10) gives (90, 90).
  EXPECT_EQ(entries[0].lParam, MakeLParam(90, 90));
}

// A tracked window hears once that the pointer left it, for another
// window or for no window; moves over it keep the tracking.
TEST_F(UiTest, ATrackedWindowHearsOnceThatThePointerLeftIt) {
  Hwnd tracked = Make(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
  Hwnd other = Make(WS_POPUP | WS_VISIBLE, {60, 0, 100, 50});
  RunUntilIdle();
  spy_.Clear();
  EXPECT_FALSE(TrackMouseLeave(0));
  InjectPointer(PointerAction::kMove, {10, 10});
  ASSERT_TRUE(TrackMouseLeave(tracked));
  InjectPointer(PointerAction::kMove, {20, 20});
  RunUntilIdle();
  EXPECT_EQ(spy_.Count(tracked, WM_MOUSELEAVE), 0u) << "still over it";
  InjectPointer(PointerAction::kMove, {70, 10});
  // A second move off the tracked window, which must not produce a second message.
  InjectPointer(PointerAction::kMove, {80, 10});
  RunUntilIdle();
  EXPECT_EQ(spy_.Count(tracked, WM_MOUSELEAVE), 1u);
  EXPECT_EQ(spy_.Count(other, WM_MOUSELEAVE), 0u) << "an untracked window hears nothing";
  // The pointer is already over this window when tracking starts, so the next move away counts as
  // leaving.
  ASSERT_TRUE(TrackMouseLeave(other));
  InjectPointer(PointerAction::kMove, {300, 300});
  RunUntilIdle();
  EXPECT_EQ(spy_.Count(other, WM_MOUSELEAVE), 1u) << "onto no window";
}

TEST_F(UiTest, HoldIsAStillPressOnTheClock) {
  Hwnd window = Make(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
  RunUntilIdle();
  bool held = false;
  spy_.SetHandler([&](const MessageSpy::Entry& e) -> std::optional<int32_t> {
    // The hold is asked for while the press is being handled, with the point unpacked from lParam:
    // x in the low word, y in the high word.
    if (e.message == WM_LBUTTONDOWN) held = RecognizeHold({LowWord(e.lParam), HighWord(e.lParam)});
    return std::nullopt;
  });
  Tap({5, 5});
  RunUntilIdle();
  EXPECT_FALSE(held);
  // Without this step the coming press would fall within the double-tap time of the tap before it.
  AdvanceClock(clock_, kDoubleTapMs + 1);  // not a double tap
  Hold({5, 5}, clock_);
  EXPECT_TRUE(held);
  held = false;
  // Counts as a hold at once, with no clock advance. The flag is set only in the WM_LBUTTONDOWN
  // branch, so this press must arrive as that message too.
  InjectPointer(PointerAction::kDown, {30, 30}, true);  // a right button
  RunUntilIdle();
  InjectPointer(PointerAction::kUp, {30, 30});
  EXPECT_TRUE(held);
  (void)window;
}

}  // namespace
}  // namespace platform::ui
