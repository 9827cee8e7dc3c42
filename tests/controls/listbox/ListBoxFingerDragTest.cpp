// The list box's finger-drag mode through the window's stylus messages: a
// drag scrolls the rows with the finger, a quick lift flicks them on, a
// press that never moved is a tap.
#include <gtest/gtest.h>

#include "platform/ui/Input.h"
#include "tests/controls/listbox/ListBoxFixture.h"

namespace {

using listboxtest::ListBoxTest;
namespace ui = platform::ui;

constexpr uint32_t kLeftButton = 1;

// Packs a point as mouse messages carry it, y in the high word and x in the low one: At(5, 60) is
// 60 * 65536 + 5 = 3932165.
int32_t At(int32_t x, int32_t y) { return (y << 16) | x; }

class ListBoxFingerDrag : public ListBoxTest {
 protected:
  // Fills the list and sets the switch before the window opens. Pixel scrolling is required
  // because the drag tests compare scroll positions in pixels, not in rows.
  void OpenWithRows(int32_t count, bool fingerDrag) {
    for (int32_t i = 0; i < count; ++i) list_->nAddRowText(u"Row");
    CTypedValue on;
    on.SetBoolean(fingerDrag);
    Language()->SetProperty199(&on);
    Open();
    ASSERT_TRUE(list_->bIsPixelScrolling());
  }
  // The language reaches the list through its language interface.
  ILanguageObject* Language() { return list_; }
  void Wait(uint32_t ms) { ui::AdvanceClock(clock, ms); }
  void Press(int32_t y) { Send(ui::WM_LBUTTONDOWN, kLeftButton, At(5, y)); }
  void MoveTo(int32_t y) { Send(ui::WM_MOUSEMOVE, kLeftButton, At(5, y)); }
  void Lift(int32_t y) { Send(ui::WM_LBUTTONUP, 0, At(5, y)); }
};

TEST_F(ListBoxFingerDrag, TheSwitchIsTheFingerPanningProperty) {
  OpenWithRows(3, true);
  CTypedValue value;
  Language()->GetProperty199(&value);
  int32_t read = 0;
  value.nGetInt32(&read);
  EXPECT_EQ(read, 1);
  value.SetBoolean(false);
  Language()->SetProperty199(&value);
  EXPECT_EQ(list_->fingerDrag, 0);
}

TEST_F(ListBoxFingerDrag, TheRowsFollowTheFingerAndTheDragSelectsNothing) {
  OpenWithRows(40, true);
  list_->multipleSelection = 1;
  // Row 0 may already be selected once the list is open, so its state is remembered and compared,
  // while the rows after it must be unselected.
  const bool firstSelected = list_->bIsRowSelected(0);
  Press(60);
  MoveTo(50);
  MoveTo(30);
  EXPECT_EQ(list_->nGetVerticalScrollPos(), 30);
  // The finger went up 30 pixels in all. Rows are 16 pixels high, so row 0 is out of sight and 14
  // pixels of row 1 are too: 16 + 14 = 30.
  EXPECT_EQ(list_->nFirstVisibleRow(), 1);
  EXPECT_EQ(list_->nTopPixelOffset(), 14);
  Lift(30);
  EXPECT_EQ(list_->nGetVerticalScrollPos(), 30) << "a slow drag does not flick";
  EXPECT_EQ(ui::GetCapture(), ui::Hwnd{}) << "the capture is given back";
  EXPECT_EQ(list_->bIsRowSelected(0), firstSelected);
  for (int32_t row = 1; row < 6; ++row) EXPECT_FALSE(list_->bIsRowSelected(row)) << row;
}

TEST_F(ListBoxFingerDrag, WithoutTheSwitchADragSelectsAndLeavesTheRowsInPlace) {
  OpenWithRows(40, false);
  list_->multipleSelection = 1;
  Press(60);
  MoveTo(30);
  Lift(30);
  EXPECT_EQ(list_->nGetVerticalScrollPos(), 0);
  // The press at 60 is on row 3 and the move to 30 on row 1, as 30 / 16 is 1 and the rows have not
  // moved.
  EXPECT_TRUE(list_->bIsRowSelected(1));
}

TEST_F(ListBoxFingerDrag, APressThatNeverMovedIsATap) {
  OpenWithRows(10, true);
  Press(20);
  MoveTo(18);
  Lift(18);
  EXPECT_EQ(list_->nGetVerticalScrollPos(), 2) << "the content followed the finger";
  // The lift is at 18 and the rows have moved by 2, so the point is 20 pixels into the content, on
  // row 1.
  EXPECT_TRUE(list_->bIsRowSelected(1)) << "the row under the lift point";
}

TEST_F(ListBoxFingerDrag, InPressHighlightModeTheRowUnderTheFingerIsSelectedAndShowsPressedWhileHeld) {
  OpenWithRows(10, true);
  list_->pressHighlightMode = 1;
  Press(40);
  EXPECT_EQ(list_->nPressedRow(), 2);
  EXPECT_TRUE(list_->bIsRowShownSelected(2));
  EXPECT_TRUE(list_->bIsRowSelected(2)) << "the press selects the row under the finger";
  MoveTo(30);
  Lift(30);
  EXPECT_EQ(list_->nPressedRow(), -1);
  EXPECT_FALSE(list_->bIsRowShownSelected(2));
  EXPECT_TRUE(list_->bIsRowSelected(2)) << "the drag keeps it";
}

TEST_F(ListBoxFingerDrag, ADragPastTheEndsStopsAtThem) {
  OpenWithRows(10, true);
  Press(20);
  MoveTo(60);
  EXPECT_EQ(list_->nGetVerticalScrollPos(), 0);
  MoveTo(-400);
  // The move asks for far more than ten rows hold, so the position stops where the last row meets
  // the bottom of the rows area.
  EXPECT_EQ(list_->nGetVerticalScrollPos(), list_->nGetRowsHeight(-1) - list_->nRowsAreaHeight());
  Lift(-400);
}

TEST_F(ListBoxFingerDrag, AQuickLiftFlicksTheRowsOnAndSlowsThemDown) {
  // Lets the flick run through its sleeps on the test clock, without real waiting.
  clock.SetAdvancesOnSleep(true);
  OpenWithRows(100, true);
  Press(90);
  Wait(100);
  MoveTo(30);
  Wait(10);
  Lift(25);  // 0.5 pixels a millisecond at the lift: 1459 ms, half of 730 pixels
  // The drag from 90 to 30 gives 60. The lift, 5 pixels in 10 ms, gives 0.5 * 1459 / 2, about 365
  // more. The 425 reached is well inside the 1600 pixels of 100 rows, so the end does not cut the
  // flick short.
  EXPECT_NEAR(list_->nGetVerticalScrollPos(), 60 + 365, 3) << "on from where the drag left the rows";
  const int32_t settled = list_->nGetVerticalScrollPos();
  Press(50);
  Lift(50);
  EXPECT_EQ(list_->nGetVerticalScrollPos(), settled) << "a tap starts no flick";
}

}  // namespace
