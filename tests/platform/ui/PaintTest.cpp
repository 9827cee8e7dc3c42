/*
 * Checks which parts of a window become invalid, when they are painted and what can be drawn. Most
 * tests run the queue until idle first, so that the painting due after creation is out of the way,
 * then scroll, move, resize or invalidate and read the pending area with UpdateRect, whose result
 * is false when nothing is pending. The later tests cover batched moves, frame sizes and the
 * return of device contexts, objects and windows.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/display/DeviceProfile.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/ui/Paint.h"
#include "tests/platform/ui/UiFixture.h"

namespace platform::ui {
namespace {

int32_t AsLParam(const void* p) { return static_cast<int32_t>(reinterpret_cast<uintptr_t>(p)); }

TEST_F(UiTest, EraseHappensInsideBeginPaint) {
  Hwnd window = Make(WS_POPUP | WS_VISIBLE, {0, 0, 30, 30});
  RunUntilIdle();
  // The true asks for the background to be erased, but the erasing waits for BeginPaint, which
  // sends WM_ERASEBKGND before it returns.
  InvalidateRect(window, nullptr, true);
  spy_.Clear();
  PaintStruct paint;
  Hdc dc = BeginPaint(window, &paint);
  EXPECT_NE(dc, 0u);
  EXPECT_EQ(spy_.Messages(window), (std::vector<uint32_t>{WM_ERASEBKGND}));
  EXPECT_EQ(paint.paint, (Rect{0, 0, 30, 30}));
  EndPaint(window, &paint);
  Rect update;
  // BeginPaint and EndPaint together leave nothing invalid, although nothing was drawn.
  EXPECT_FALSE(UpdateRect(window, &update, false));
}

TEST_F(UiTest, PaintIsValidatedByTheDefaultProcedure) {
  Hwnd window = Make(WS_POPUP | WS_VISIBLE, {0, 0, 30, 30});
  RunUntilIdle();
  spy_.Clear();
  InvalidateRect(window, nullptr, false);
  RunUntilIdle();
  // A window with an invalid area keeps getting WM_PAINT, so exactly one shows that the default
  // procedure validated it.
  EXPECT_EQ(spy_.Count(window, WM_PAINT), 1u);
  SendMessage(window, WM_PAINT, 1, 0);  // with a DC: validates
  InvalidateRect(window, nullptr, false);
  SendMessage(window, WM_PAINT, ClientDc(window), 0);
  Rect update;
  EXPECT_FALSE(UpdateRect(window, &update, false));
}

TEST_F(UiTest, UpdateWindowPaintsAtOnceAndOnlyWhenNeeded) {
  Hwnd window = Make(WS_POPUP | WS_VISIBLE, {0, 0, 30, 30});
  RunUntilIdle();
  spy_.Clear();
  UpdateWindow(window);
  EXPECT_EQ(spy_.Count(window, WM_PAINT), 0u);
  InvalidateRect(window, nullptr, false);
  // UpdateWindow sends WM_PAINT directly, so it is counted without running the queue. The earlier
  // call, with nothing invalid, sent none.
  UpdateWindow(window);
  EXPECT_EQ(spy_.Count(window, WM_PAINT), 1u);
}

TEST_F(UiTest, RedrawAllChildrenPaintsTheSubtreeNow) {
  Hwnd parent = Make(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 60, 60});
  Hwnd child = Make(WS_CHILD | WS_VISIBLE, {10, 10, 20, 20}, parent);
  RunUntilIdle();
  spy_.Clear();
  // WS_CLIPCHILDREN would keep the child out of the parent's redraw; RDW_ALLCHILDREN brings it in,
  // and RDW_UPDATENOW paints both before the call returns.
  RedrawWindow(parent, nullptr, 0, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  EXPECT_EQ(spy_.Count(parent, WM_PAINT), 1u);
  EXPECT_EQ(spy_.Count(child, WM_PAINT), 1u);
}

TEST_F(UiTest, ScrollingInvalidatesOnlyTheUncoveredStrip) {
  Hwnd window = Make(WS_POPUP | WS_VISIBLE, {0, 0, 40, 40});
  RunUntilIdle();
  Rect update;
  // The content moves up by 10 in a client area 40 high, so rows 30 to 40 have nothing to take
  // their pixels from. That strip is both returned and left pending.
  ScrollWindow(window, 0, -10, nullptr, nullptr, 0, &update, SW_INVALIDATE);
  EXPECT_EQ(update, (Rect{0, 30, 40, 40}));
  Rect pending;
  ASSERT_TRUE(UpdateRect(window, &pending, false));
  EXPECT_EQ(pending, (Rect{0, 30, 40, 40}));
}

TEST_F(UiTest, ScrollingMovesThePixelsOnTheScreen) {
  Hwnd window = Make(WS_POPUP | WS_VISIBLE, {0, 0, 40, 40});
  RunUntilIdle();
  Hdc dc = ClientDc(window);
  gdi::SetPixel(dc, 5, 20, gdi::Rgb(255, 0, 0));
  ScrollWindow(window, 3, -10, nullptr, nullptr, 0, nullptr, 0);
  // The pixel drawn at (5, 20) is shifted by (3, -10) and so lands at (8, 10).
  EXPECT_EQ(gdi::GetPixel(dc, 8, 10), gdi::Rgb(255, 0, 0));
  ReleaseDc(window, dc);
}

TEST_F(UiTest, MovingACoveringWindowAwayInvalidatesWhatItShowed) {
  Hwnd below = Make(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
  Hwnd above = Make(WS_POPUP | WS_VISIBLE, {10, 10, 30, 30});
  RunUntilIdle();
  // The covering window goes clear of the one below, whose client area starts at the screen's
  // origin, so the uncovered part has the same numbers in both coordinate systems.
  SetWindowPosition(above, 0, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  Rect pending;
  ASSERT_TRUE(UpdateRect(below, &pending, false));
  EXPECT_EQ(pending, (Rect{10, 10, 30, 30}));
}

// The spy's class under another name and class style.
const char16_t* SpyClassStyled(const char16_t* name, uint32_t classStyle) {
  WindowClassSpec spec{};
  // The copy is registered on the first use of a name only. A later call with the same name and
  // another style keeps the first style, so each name in a table must stand for one style. The
  // second lookup is also what fills spec.
  if (!FindWindowClass(nullptr, name, nullptr) && FindWindowClass(nullptr, MessageSpy::ClassName(), &spec)) {
    spec.style = classStyle;
    spec.className = name;
    RegisterWindowClass(spec);
  }
  return name;
}

TEST_F(UiTest, GrowingAWindowInvalidatesTheUncoveredStripsUnlessItsClassRedraws) {
  struct Case {
    const char16_t* className;
    uint32_t classStyle, frame;
    int32_t width, height;
    // Tells whether the 10x10 area visible before the resize becomes invalid too, and not just the
    // new strips.
    bool whole;
    Rect bounds;  // of the update region
  };
  // The child's client area starts at 10x10, and width and height give its new size. A redraw
  // style counts only if its own dimension changes: CS_HREDRAW with 10x25 keeps the width, so just
  // the strip from row 10 down is invalid.
  const Case cases[] = {
      {u"KPSpyPlain", CS_DBLCLKS, 0, 30, 25, false, {0, 0, 30, 25}},
      {u"KPSpyPlain", CS_DBLCLKS, WS_BORDER, 30, 25, false, {0, 0, 30, 25}},  // where the border was is client now
      {u"KPSpyWide", CS_HREDRAW, 0, 30, 25, true, {0, 0, 30, 25}},
      {u"KPSpyWide", CS_HREDRAW, 0, 10, 25, false, {0, 10, 10, 25}},
      {u"KPSpyTall", CS_VREDRAW, 0, 30, 25, true, {0, 0, 30, 25}},
      {u"KPSpyTall", CS_VREDRAW, 0, 30, 10, false, {10, 0, 30, 10}},
      {u"KPSpyBoth", CS_HREDRAW | CS_VREDRAW, 0, 30, 25, true, {0, 0, 30, 25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.classStyle << " frame " << c.frame << " to " << c.width << "x"
                                    << c.height);
    // A border takes one pixel on each side. Adding 2 to the outer size keeps the client area at
    // 10x10 before the resize and at the table's size after it.
    int32_t margin = c.frame ? 2 : 0;
    Hwnd parent = Make(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 60, 60});
    Hwnd child = Make(WS_CHILD | WS_VISIBLE | c.frame, {5, 5, 15 + margin, 15 + margin}, parent, 0,
                      SpyClassStyled(c.className, c.classStyle));
    RunUntilIdle();
    ValidateRect(child, nullptr);
    SetWindowPosition(child, 0, 0, 0, c.width + margin, c.height + margin, SWP_NOMOVE | SWP_NOZORDER);
    Rect pending;
    ASSERT_TRUE(UpdateRect(child, &pending, false));
    // For 30x25 the bounds are the same whether two strips or the whole window are invalid, so
    // this check alone cannot tell the cases apart; validating the strips below does.
    EXPECT_EQ(pending, c.bounds);
    // Together these cover everything outside the old 10x10 area: for 30x25 they are {10,0,30,25}
    // and {0,10,10,25}. When the width stays 10, the right one is empty.
    Rect right{10, 0, c.width, c.height}, below{0, 10, 10, c.height};
    ValidateRect(child, &right);
    ValidateRect(child, &below);
    // What the window showed before stays invalid only when it redraws whole.
    EXPECT_EQ(UpdateRect(child, &pending, false), c.whole);
    if (c.whole) {
      EXPECT_EQ(pending, (Rect{0, 0, 10, 10}));
    }
    // The child is destroyed along with its parent, so the next case starts without either.
    DestroyWindow(parent);
  }
}

TEST_F(UiTest, ShrinkingAWindowInvalidatesOnlyWhatItUncoversAndMovingRepaintsItWhole) {
  Hwnd parent = Make(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 60, 60});
  Hwnd child = Make(WS_CHILD | WS_VISIBLE, {5, 5, 35, 30}, parent);
  RunUntilIdle();
  SetWindowPosition(child, 0, 0, 0, 10, 10, SWP_NOMOVE | SWP_NOZORDER);
  Rect pending;
  // What a shrunken child still shows is left valid; only the parent has something to repaint.
  EXPECT_FALSE(UpdateRect(child, &pending, false));
  ASSERT_TRUE(UpdateRect(parent, &pending, false));
  // The uncovered area is L-shaped, since the child still covers {5,5,15,15}. UpdateRect reports
  // its bounding box, which is the child's whole former rectangle.
  EXPECT_EQ(pending, (Rect{5, 5, 35, 30}));
  RunUntilIdle();
  SetWindowPosition(child, 0, 8, 8, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ASSERT_TRUE(UpdateRect(child, &pending, false));
  EXPECT_EQ(pending, (Rect{0, 0, 10, 10}));
}

TEST_F(UiTest, WindowDcsDrawOnlyWhatTheWindowShows) {
  Hwnd below = Make(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
  Hwnd above = Make(WS_POPUP | WS_VISIBLE, {10, 10, 30, 30});
  RunUntilIdle();
  Hdc dc = ClientDc(below);
  Rect box;
  // The window above cuts a hole in the visible area, so the clip is no longer one rectangle. (15,
  // 15) lies in that hole and cannot be read, while (5, 5) can.
  EXPECT_EQ(gdi::ClipBox(dc, &box), gdi::kComplexRegion);
  EXPECT_EQ(gdi::GetPixel(dc, 15, 15), gdi::kInvalidColour);
  EXPECT_NE(gdi::GetPixel(dc, 5, 5), gdi::kInvalidColour);
  ReleaseDc(below, dc);
  (void)above;
}

TEST_F(UiTest, PositionChangesSendMoveAndSize) {
  Hwnd window = Make(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
  RunUntilIdle();
  spy_.Clear();
  SetWindowPosition(window, 0, 5, 6, 20, 30, SWP_NOZORDER);
  // The listed messages are left out of the result, so that frame and painting traffic does not
  // blur the order being checked.
  std::vector<uint32_t> seen = spy_.Messages(window, {WM_NCCALCSIZE, WM_ERASEBKGND, WM_NCPAINT, WM_PAINT});
  EXPECT_EQ(seen, (std::vector<uint32_t>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}));
  Rect r;
  WindowRect(window, &r);
  // The position call takes a size and WindowRect gives edges: 5 + 20 is 25 and 6 + 30 is 36.
  EXPECT_EQ(r, (Rect{5, 6, 25, 36}));
}

TEST_F(UiTest, DeferredPositionsApplyTogether) {
  Hwnd a = Make(WS_POPUP, {0, 0, 5, 5});
  Hwnd b = Make(WS_POPUP, {0, 0, 5, 5});
  DeferredPositions batch = BeginDeferredPositions(2);
  // The batch is reassigned from each call, as in Win32, where the handle may change while entries
  // are added.
  batch = DeferPosition(batch, a, 0, 1, 1, 5, 5, SWP_NOZORDER);
  batch = DeferPosition(batch, b, 0, 2, 2, 5, 5, SWP_NOZORDER);
  Rect r;
  WindowRect(a, &r);
  // Queuing a position moves nothing; the window stays at 0 until the batch is ended.
  EXPECT_EQ(r.left, 0);
  EXPECT_TRUE(EndDeferredPositions(batch));
  WindowRect(b, &r);
  EXPECT_EQ(r.left, 2);
  // Ending a batch uses it up, so a second attempt fails.
  EXPECT_FALSE(EndDeferredPositions(batch));
}

TEST_F(UiTest, FramesNarrowTheClientArea) {
  Hwnd window = Make(WS_POPUP | WS_BORDER | WS_VSCROLL, {0, 0, 100, 100});
  Rect client;
  ClientRect(window, &client);
  // The border takes one pixel on each side, leaving 98, and the vertical scroll bar takes 13 more
  // from the width, leaving 85.
  EXPECT_EQ(client, (Rect{0, 0, 98 - 13, 98}));
  Rect adjusted{0, 0, 85, 98};
  AdjustWindowRect(&adjusted, WS_POPUP | WS_BORDER | WS_VSCROLL, false, 0);
  // This is the reverse of the sum above: a client width of 85 gains 13 for the bar and 1 for the
  // border on the right, ending at 99, and the left edge moves out to -1.
  EXPECT_EQ(adjusted, (Rect{-1, -1, 99, 99}));
  // At the ends of the range the margins saturate.
  Rect extreme{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  // Plain arithmetic would overflow here, for instance INT32_MIN - 1, which is undefined for
  // signed integers.
  AdjustWindowRect(&extreme, WS_POPUP | WS_BORDER | WS_VSCROLL, false, 0);
  EXPECT_EQ(extreme, (Rect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}));
  (void)AsLParam;
}

}  // namespace
}  // namespace platform::ui

namespace platform::ui {
namespace {

// The second round of the same windows gives back everything it takes (the
// first one makes the controls' shared font and colour brushes).
TEST_F(UiTest, PaintingAndDestroyingGiveBackDcsObjectsAndWindows) {
  // One round paints frames, a caption, a scroll bar and six kinds of control. Destroying the
  // parent takes the controls along, and the last run of the queue lets leftover messages finish
  // before anything is counted.
  auto round = [&] {
    Hwnd parent = Make(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_VSCROLL, {0, 0, 100, 100});
    for (const char16_t* cls : {u"EDIT", u"BUTTON", u"STATIC", u"LISTBOX", u"ComboBox", u"msctls_progress32"})
      Make(WS_CHILD | WS_VISIBLE, {0, 0, 50, 20}, parent, 0, cls);
    RunUntilIdle();
    RedrawWindow(parent, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    DestroyWindow(parent);
    RunUntilIdle();
  };
  round();
  // The baseline is taken after the first round, so what that round created for sharing is already
  // included.
  size_t dcs = gdi::LiveDcCount(), objects = gdi::LiveObjectCount(), windows = LiveWindowCount();
  round();
  EXPECT_EQ(gdi::LiveDcCount(), dcs);
  EXPECT_EQ(gdi::LiveObjectCount(), objects);
  EXPECT_EQ(LiveWindowCount(), windows);
}

}  // namespace
}  // namespace platform::ui
