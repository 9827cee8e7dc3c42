/*
 * Checks the order in which a thread's queue hands out messages and how filters, merging and
 * status flags affect it. Tests inject keys and pointer moves, post messages and set timers, then
 * take messages with PeekMessage or GetMessage and compare them. The clock is advanced by hand, so
 * timers fall due without waiting.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"
#include "tests/platform/ui/UiFixture.h"

namespace platform::ui {
namespace {

std::vector<uint32_t> Drain(Hwnd window) {
  std::vector<uint32_t> order;
  Message m;
  // Messages are taken but not dispatched. PM_REMOVE does not remove WM_PAINT while the window has
  // an invalid area, hence the ValidateRect; the limit of 20 ends the loop even if some message
  // keeps coming back.
  for (int i = 0; i < 20 && PeekMessage(&m, 0, 0, 0, PM_REMOVE); ++i) {
    order.push_back(m.message);
    if (m.message == WM_PAINT) ValidateRect(window, nullptr);
  }
  return order;
}

TEST_F(UiTest, QueueOrderIsPostedInputPaintTimer) {
  Hwnd window = Make(WS_POPUP | WS_VISIBLE, {0, 0, 40, 40});
  RunUntilIdle();
  // The sources are set up in roughly the reverse of the expected order, so arrival order alone
  // could not produce the result.
  SetTimer(window, 2, 10, nullptr);
  AdvanceClock(clock_, 10);
  InvalidateRect(window, nullptr, false);
  InjectKey('A', true, u'a');
  PostMessage(window, WM_USER + 1, 0, 0);
  PostMessage(window, WM_USER + 2, 0, 0);
  std::vector<uint32_t> expected{WM_USER + 1, WM_USER + 2, WM_KEYDOWN, WM_PAINT, WM_TIMER};
  std::vector<uint32_t> seen = Drain(window);
  ASSERT_GE(seen.size(), expected.size());
  EXPECT_EQ(std::vector<uint32_t>(seen.begin(), seen.begin() + 5), expected);
}

TEST_F(UiTest, RangeFilterTakesTimerBeforePendingPaint) {
  Hwnd window = Make(WS_POPUP | WS_VISIBLE, {0, 0, 40, 40});
  // The queue is not run after creation, so the window's first paint is still pending when the
  // filter asks for the timer alone.
  SetTimer(window, 1918, 0, nullptr);
  Message m;
  ASSERT_TRUE(PeekMessage(&m, 0, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_EQ(m.message, WM_TIMER);
  EXPECT_EQ(m.wParam, 1918u);
  ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, WM_PAINT);
}

TEST_F(UiTest, IdenticalPostsAreByteIdentical) {
  Hwnd window = Make(WS_POPUP, {0, 0, 10, 10});
  PostMessage(window, WM_USER + 5, 1, 2);
  PostMessage(window, WM_USER + 5, 1, 2);
  Message a, b;
  ASSERT_TRUE(PeekMessage(&a, 0, 0, 0, PM_REMOVE));
  ASSERT_TRUE(PeekMessage(&b, 0, 0, 0, PM_REMOVE));
  // This compares all bytes of the structures, so a field or padding left unset could make two
  // equal posts differ.
  EXPECT_EQ(std::memcmp(&a, &b, sizeof(Message)), 0);
}

TEST_F(UiTest, QuitComesAfterInputAndEndsGetMessage) {
  Hwnd window = Make(WS_POPUP | WS_VISIBLE, {0, 0, 10, 10});
  RunUntilIdle();
  SetFocus(window);
  PostQuitMessage(3);
  // The key arrives after the quit request and is still delivered first. GetMessage then returns 0
  // for WM_QUIT, with the exit code 3 in wParam.
  InjectKey('B', true, 0);
  Message m;
  ASSERT_EQ(GetMessage(&m, 0, 0, 0), 1);
  EXPECT_EQ(m.message, WM_KEYDOWN);
  ASSERT_EQ(GetMessage(&m, 0, 0, 0), 0);
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 3u);
}

TEST_F(UiTest, WindowFilterTakesDescendantsAndThreadFilterOnlyThreadMessages) {
  Hwnd parent = Make(WS_POPUP, {0, 0, 10, 10});
  Hwnd child = Make(WS_CHILD, {0, 0, 5, 5}, parent);
  Hwnd other = Make(WS_POPUP, {0, 0, 10, 10});
  // This is posted first but taken last, because neither the parent filter nor the thread filter
  // matches it.
  PostMessage(other, WM_USER, 0, 0);
  PostMessage(child, WM_USER + 1, 0, 0);
  PostMessage(0, WM_USER + 2, 0, 0);
  Message m;
  ASSERT_TRUE(PeekMessage(&m, parent, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.window, child);
  ASSERT_TRUE(PeekMessage(&m, kThreadMessagesOnly, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER + 2u);
  ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.window, other);
}

TEST_F(UiTest, QueueStatusTellsKindsPresentAndAdded) {
  Make(WS_POPUP, {0, 0, 10, 10});
  // Reading the status resets the record of newly added kinds, so the next call reports only what
  // the post below adds.
  QueueStatus(QS_ALLINPUT);
  PostMessage(0, WM_USER, 0, 0);
  uint32_t status = QueueStatus(QS_ALLINPUT);
  EXPECT_EQ(status & 0xFFFF, QS_POSTMESSAGE);
  EXPECT_EQ(status >> 16, QS_POSTMESSAGE);
  // The message is still in the queue but no longer new since the last call, so the high half is
  // 0.
  EXPECT_EQ(QueueStatus(QS_ALLINPUT) >> 16, 0u);
}

TEST_F(UiTest, MouseMovesMerge) {
  Hwnd window = Make(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
  RunUntilIdle();
  InjectPointer(PointerAction::kMove, {5, 5});
  InjectPointer(PointerAction::kMove, {6, 7});
  Message m;
  ASSERT_TRUE(PeekMessage(&m, 0, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
  // Two moves without a read between them become one message with the latest position.
  EXPECT_EQ(m.lParam, MakeLParam(6, 7));
  EXPECT_FALSE(PeekMessage(&m, 0, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
  EXPECT_EQ(m.window, window);
}

TEST_F(UiTest, TranslatePostsTheCharacterOfTheKey) {
  Hwnd window = Make(WS_POPUP | WS_VISIBLE, {0, 0, 10, 10});
  RunUntilIdle();
  SetFocus(window);
  spy_.Clear();
  Key('A', u'a');
  RunUntilIdle();
  // WM_CHAR comes before WM_KEYUP because translating the key-down posts it, and posted messages
  // are taken ahead of input.
  EXPECT_EQ(spy_.Messages(window), (std::vector<uint32_t>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
  auto entries = spy_.Entries();
  EXPECT_EQ(entries[1].wParam, static_cast<uint32_t>(u'a'));
}

}  // namespace
}  // namespace platform::ui
