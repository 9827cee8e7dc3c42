/*
 * Checks the functions that set and read scroll bars on a 200x150 window opened afresh for each
 * test. The tests show or hide a bar through the style word, set its range, and read the result
 * back from the window itself. Style, range and position are separate state, so a bar hidden by
 * its style bit can still hold a range and a position.
 */
#include <gtest/gtest.h>

#include "controls/objectmodel/layout/ScrollSettings.h"
#include "platform/display/Backend.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"
#include "tests/controls/fields/TestKinds.h"

namespace {

namespace ui = platform::ui;
using namespace testkinds;

class ScrollSettings : public KindsTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    KindsTest::SetUp();
    window_ = Make<CTestWindow>(kWindowKind);
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 200, 150}));
  }
  void TearDown() override {
    window_->nReleaseReference();
    KindsTest::TearDown();
  }
  ui::Hwnd hWnd() const { return window_->hWnd(); }
  uint32_t Style() const { return ui::WindowWord(hWnd(), ui::GWL_STYLE); }
  void SetStyle(uint32_t style) const { ui::SetWindowWord(hWnd(), ui::GWL_STYLE, style); }
  // The structure carries its own size in its first member and asks for all values at once. A
  // failure is only recorded, since a fatal assertion cannot be used in a function that returns a
  // value.
  ui::ScrollInfo Bar(int32_t bar) const {
    ui::ScrollInfo info{sizeof(ui::ScrollInfo), ui::SIF_ALL, 0, 0, 0, 0, 0};
    EXPECT_TRUE(ui::ScrollInfoOf(hWnd(), bar, &info));
    return info;
  }
  CTestWindow* window_ = nullptr;
};

TEST_F(ScrollSettings, RangeStartsAtZeroWithThePageAndAnswersTheFormerStyle) {
  SetStyle(Style() | ui::WS_HSCROLL);
  // Read before the call, because the answer is the style as it was then.
  const uint32_t before = Style();
  EXPECT_EQ(SetScrollRange(hWnd(), ui::SB_HORZ, 300, 50), before);
  const ui::ScrollInfo info = Bar(ui::SB_HORZ);
  EXPECT_EQ(info.minimum, 0);
  EXPECT_EQ(info.maximum, 300);
  EXPECT_EQ(info.page, 50u);
  EXPECT_EQ(Style() & ui::WS_VSCROLL, 0u) << "no vertical bar appears";
}

TEST_F(ScrollSettings, IdleBarHasNothingToScrollAndAHiddenBarIsLeftAlone) {
  SetStyle((Style() | ui::WS_VSCROLL) & ~ui::WS_HSCROLL);
  SetScrollRange(hWnd(), ui::SB_VERT, 500, 100);
  SetScrollRange(hWnd(), ui::SB_HORZ, 400, 100);
  // Cleared again after the range is set, so the bar is hidden when it is asked to go idle.
  SetStyle(Style() & ~ui::WS_HSCROLL);
  const uint32_t before = Style();
  EXPECT_EQ(SetScrollBarIdle(hWnd(), ui::SB_VERT), before);
  // A page of 2 covers positions 0 and 1, so nothing is left to scroll, yet the bar stays shown.
  EXPECT_EQ(Bar(ui::SB_VERT).maximum, 1);
  EXPECT_EQ(Bar(ui::SB_VERT).page, 2u);
  EXPECT_EQ(Style(), before);
  SetScrollBarIdle(hWnd(), ui::SB_HORZ);
  EXPECT_EQ(Bar(ui::SB_HORZ).maximum, 400) << "a bar not shown keeps its range";
}

TEST_F(ScrollSettings, PositionAndRangeAreReadBackAndAFailureLeavesTheOutputs) {
  SetScrollRange(hWnd(), ui::SB_VERT, 500, 100);
  // The range comes first so that 120 lies within it.
  ui::SetScrollPosition(hWnd(), ui::SB_VERT, 120, false);
  EXPECT_EQ(nGetScrollPos(hWnd(), ui::SB_VERT), 120);
  int32_t minimum = -7, maximum = -7;
  EXPECT_TRUE(bGetScrollRange(hWnd(), ui::SB_VERT, &minimum, &maximum));
  EXPECT_EQ(minimum, 0);
  EXPECT_EQ(maximum, 500);
  // -7 is no value the calls would write here, so finding it afterwards shows the outputs were not
  // touched.
  minimum = maximum = -7;
  EXPECT_FALSE(bGetScrollRange(0, ui::SB_VERT, &minimum, &maximum));
  EXPECT_FALSE(bGetScrollRange(hWnd(), 5, &minimum, &maximum));
  EXPECT_EQ(minimum, -7);
  EXPECT_EQ(maximum, -7);
  // A missing window reads as 0, which a caller cannot tell from a bar at its start.
  EXPECT_EQ(nGetScrollPos(0, ui::SB_VERT), 0);
}

TEST_F(ScrollSettings, FieldReportsItsHorizontalPositionOnlyWithTheBar) {
  SetScrollRange(hWnd(), ui::SB_HORZ, 500, 100);
  ui::SetScrollPosition(hWnd(), ui::SB_HORZ, 40, false);
  SetStyle(Style() & ~ui::WS_HSCROLL);
  // Hidden, the bar reports 0; shown again, it reports the 40 it kept.
  EXPECT_EQ(window_->nGetHorizontalScrollPos(), 0);
  SetStyle(Style() | ui::WS_HSCROLL);
  EXPECT_EQ(window_->nGetHorizontalScrollPos(), 40);
}

}  // namespace
