/*
 * Checks scroll bars from both sides: positions set by the program are limited to the range, and
 * taps and drags on the bar reach the window as WM_VSCROLL codes. The window tests share one
 * scrolled window, made with a cleared spy so that only the gesture's messages are read back.
 */
#include <gtest/gtest.h>

#include "platform/ui/Metrics.h"
#include "platform/ui/Input.h"
#include "platform/ui/ScrollBars.h"
#include "tests/platform/ui/UiFixture.h"

namespace platform::ui {
namespace {

std::vector<uint32_t> ScrollCodes(const MessageSpy& spy, Hwnd window) {
  std::vector<uint32_t> codes;
  for (const auto& e : spy.Entries())
    if (e.window == window && e.message == WM_VSCROLL) codes.push_back(e.wParam & 0xFFFF);
  return codes;
}

class ScrollBarTest : public UiTest {
 protected:
  Hwnd MakeScrolled() {
    Hwnd window = Make(WS_POPUP | WS_VISIBLE | WS_VSCROLL, {0, 0, 100, 100});
    // The range is 0 to 99 with a page of 10, so the last position showing a full page is 99 - 10
    // + 1 = 90.
    ScrollInfo info{sizeof(ScrollInfo), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
    SetScrollInfo(window, SB_VERT, &info, true);
    RunUntilIdle();
    spy_.Clear();
    return window;
  }
};

TEST_F(ScrollBarTest, PositionsStayWhereAPageFits) {
  Hwnd window = MakeScrolled();
  ScrollInfo info{sizeof(ScrollInfo), SIF_POS, 0, 0, 0, 500, 0};
  EXPECT_EQ(SetScrollInfo(window, SB_VERT, &info, false), 90);
  info.position = -5;
  EXPECT_EQ(SetScrollInfo(window, SB_VERT, &info, false), 0);
  ScrollInfo read{sizeof(ScrollInfo), SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(ScrollInfoOf(window, SB_VERT, &read));
  // Setting with SIF_POS alone must leave range and page as they were, although the structure held
  // zeros for them.
  EXPECT_EQ(read.maximum, 99);
  EXPECT_EQ(read.page, 10u);
}

TEST_F(ScrollBarTest, TapOnTheArrowScrollsALine) {
  Hwnd window = MakeScrolled();
  // The bar lies along the right edge, so this is the middle of its width.
  int32_t x = 100 - SystemMetric(SM_CXVSCROLL) / 2;
  Tap({x, 100 - 3});
  RunUntilIdle();
  EXPECT_EQ(ScrollCodes(spy_, window), (std::vector<uint32_t>{SB_LINEDOWN, SB_ENDSCROLL}));
  spy_.Clear();
  Tap({x, 60});  // the track below the thumb
  RunUntilIdle();
  EXPECT_EQ(ScrollCodes(spy_, window), (std::vector<uint32_t>{SB_PAGEDOWN, SB_ENDSCROLL}));
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksAndEnds) {
  Hwnd window = MakeScrolled();
  int32_t x = 100 - SystemMetric(SM_CXVSCROLL) / 2;
  // The top arrow is as high as the bar is wide, and at position 0 the thumb starts right below
  // it.
  int32_t thumbTop = SystemMetric(SM_CXVSCROLL);
  Drag({x, thumbTop + 2}, {x, thumbTop + 40}, 2);
  RunUntilIdle();
  std::vector<uint32_t> codes = ScrollCodes(spy_, window);
  ASSERT_GE(codes.size(), 3u);
  EXPECT_EQ(codes.front(), SB_THUMBTRACK);
  EXPECT_EQ(codes[codes.size() - 2], SB_THUMBPOSITION);
  EXPECT_EQ(codes.back(), SB_ENDSCROLL);
  uint32_t last = 0;
  for (const auto& e : spy_.Entries())
    if (e.message == WM_VSCROLL && (e.wParam & 0xFFFF) == SB_THUMBPOSITION) last = e.wParam >> 16;
  EXPECT_GT(last, 0u);
  EXPECT_LE(last, 90u);
  // The drag must give up the mouse capture, or later pointer input would still go to this window.
  EXPECT_EQ(GetCapture(), 0u);
}

TEST_F(ScrollBarTest, ControlBarsGetTheirMessage) {
  Hwnd control = Make(WS_POPUP, {0, 0, 10, 50});
  // For SB_CTL the window is itself the scroll bar, so the call turns into a message to it.
  ScrollInfo info{sizeof(ScrollInfo), SIF_POS, 0, 0, 0, 3, 0};
  SetScrollInfo(control, SB_CTL, &info, true);
  EXPECT_EQ(spy_.Count(control, SBM_SETSCROLLINFO), 1u);
}

}  // namespace
}  // namespace platform::ui
