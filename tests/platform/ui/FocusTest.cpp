/*
 * Checks focus, capture, key routing, hot keys and activation by the messages that windows
 * receive. A test makes windows through the fixture, often clears the spy so that messages from
 * the setup do not count, then acts and reads the record. Injected keys are delivered by the
 * message loop, so their messages are checked only after RunUntilIdle. The messages from changing
 * focus, capture or activation are checked right after the call.
 */
#include <gtest/gtest.h>

#include "platform/ui/Input.h"
#include "tests/platform/ui/UiFixture.h"

namespace platform::ui {
namespace {

TEST_F(UiTest, FocusMovesWithKillThenSet) {
  Hwnd top = Make(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
  Hwnd a = Make(WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, top);
  Hwnd b = Make(WS_CHILD | WS_VISIBLE, {10, 0, 20, 10}, top);
  SetFocus(a);
  spy_.Clear();
  EXPECT_EQ(SetFocus(b), a);
  auto entries = spy_.Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].window, a);
  EXPECT_EQ(entries[0].message, WM_KILLFOCUS);
  // Each message names the other side: the loser is told who gains the focus, and the winner who
  // had it before.
  EXPECT_EQ(entries[0].wParam, b);
  EXPECT_EQ(entries[1].window, b);
  EXPECT_EQ(entries[1].message, WM_SETFOCUS);
  EXPECT_EQ(entries[1].wParam, a);
  EXPECT_EQ(GetFocus(), b);
}

TEST_F(UiTest, CaptureChangeTellsTheOldWindow) {
  Hwnd a = Make(WS_POPUP, {0, 0, 10, 10});
  Hwnd b = Make(WS_POPUP, {0, 0, 10, 10});
  SetCapture(a);
  spy_.Clear();
  EXPECT_EQ(SetCapture(b), a);
  auto entries = spy_.Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].message, WM_CAPTURECHANGED);
  EXPECT_EQ(entries[0].window, a);
  EXPECT_EQ(entries[0].lParam, static_cast<int32_t>(b));
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), 0u);
}

TEST_F(UiTest, DisabledWindowsHaveNoFocus) {
  Hwnd top = Make(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
  Hwnd child = Make(WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, top);
  SetFocus(child);
  // Answers whether the window was disabled before the call: false here, and true when it is
  // enabled again below.
  EXPECT_FALSE(EnableWindow(child, false));
  EXPECT_EQ(GetFocus(), 0u);
  EXPECT_EQ(SetFocus(child), 0u);
  EXPECT_EQ(GetFocus(), 0u);
  EXPECT_TRUE(EnableWindow(child, true));
}

TEST_F(UiTest, DestroyingTheFocusWindowDropsFocusAndCapture) {
  Hwnd top = Make(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
  Hwnd child = Make(WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, top);
  SetFocus(child);
  SetCapture(child);
  // Only the parent is destroyed; the child that holds focus and capture goes with it, and both
  // must end up at 0.
  DestroyWindow(top);
  EXPECT_EQ(GetFocus(), 0u);
  EXPECT_EQ(GetCapture(), 0u);
}

TEST_F(UiTest, KeysGoToTheFocusWindowWithTheirState) {
  Hwnd top = Make(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
  Hwnd child = Make(WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, top);
  SetFocus(child);
  InjectKey(VK_SHIFT, true, 0);
  // A held key sets the top bit, which makes the state negative. It is read before the loop runs,
  // so it follows the injection and not the delivery.
  EXPECT_LT(AsyncKeyState(VK_SHIFT), 0);
  InjectKey(VK_SHIFT, false, 0);
  EXPECT_GE(AsyncKeyState(VK_SHIFT), 0);
  spy_.Clear();
  RunUntilIdle();
  EXPECT_EQ(spy_.Count(child, WM_KEYDOWN), 1u);
  EXPECT_EQ(spy_.Count(top, WM_KEYDOWN), 0u);
}

TEST_F(UiTest, AltAndKeysWhileAltIsHeldComeAsSystemKeys) {
  Hwnd top = Make(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
  SetFocus(top);
  spy_.Clear();
  InjectKey(VK_MENU, true, 0);
  InjectKey(0x73, true, 0);
  InjectKey(0x73, false, 0);
  InjectKey(VK_MENU, false, 0);
  // The same key again with Alt up, which must now arrive as an ordinary key.
  InjectKey(0x73, true, 0);
  InjectKey(0x73, false, 0);
  RunUntilIdle();
  struct Row {
    uint32_t message, key;
    bool altBit;
  };
  // The release of Alt is still a system key, but its Alt bit is clear because Alt is already up
  // by then.
  const Row rows[] = {{WM_SYSKEYDOWN, VK_MENU, true}, {WM_SYSKEYDOWN, 0x73, true}, {WM_SYSKEYUP, 0x73, true},
                      {WM_SYSKEYUP, VK_MENU, false},  {WM_KEYDOWN, 0x73, false}, {WM_KEYUP, 0x73, false}};
  std::vector<MessageSpy::Entry> keys;
  // Keeps only the key messages, since the spy may have recorded others in between.
  for (const auto& entry : spy_.Entries())
    if (entry.message >= WM_KEYDOWN && entry.message <= WM_SYSKEYUP) keys.push_back(entry);
  // Must hold before the loop, which uses one index for both lists.
  ASSERT_EQ(keys.size(), std::size(rows));
  for (size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(keys[i].message, rows[i].message);
    EXPECT_EQ(keys[i].wParam, rows[i].key);
    // Bit 29 of lParam tells whether Alt was down: 0x20000000 shifted right by 29 gives 1.
    EXPECT_EQ((uint32_t(keys[i].lParam) >> 29) & 1u, rows[i].altBit ? 1u : 0u);
  }
}

TEST_F(UiTest, HotKeysPostTheirId) {
  Hwnd window = Make(WS_POPUP, {0, 0, 10, 10});
  ASSERT_TRUE(RegisterHotKey(window, 9, 0, 0xC1));
  // The key is already registered under id 9, so a second id for it is refused, even for the same
  // window.
  EXPECT_FALSE(RegisterHotKey(window, 10, 0, 0xC1));
  Key(0xC1);
  RunUntilIdle();
  EXPECT_EQ(spy_.Count(window, WM_HOTKEY), 1u);
  EXPECT_TRUE(UnregisterHotKey(window, 9));
}

TEST_F(UiTest, AnApplicationKeyWithWinAndKeyUpFiresOnRelease) {
  Hwnd window = Make(WS_POPUP, {0, 0, 10, 10});
  ASSERT_TRUE(RegisterHotKey(window, 0xCC1, MOD_WIN | MOD_KEYUP, 0xC1));
  InjectKey(0xC1, true, 0);
  RunUntilIdle();
  // With MOD_KEYUP the press alone posts nothing; the message comes with the release below.
  EXPECT_EQ(spy_.Count(window, WM_HOTKEY), 0u);
  InjectKey(0xC1, false, 0);
  RunUntilIdle();
  EXPECT_EQ(spy_.Count(window, WM_HOTKEY), 1u);
  EXPECT_TRUE(UnregisterHotKey(window, 0xCC1));
  ASSERT_TRUE(RegisterHotKey(window, 7, MOD_WIN, 'A'));
  Key('A');
  RunUntilIdle();
  // The spy was not cleared, so the 1 is the earlier release and 'A' has added nothing.
  EXPECT_EQ(spy_.Count(window, WM_HOTKEY), 1u);  // only application keys come with Win
}

TEST_F(UiTest, ActivationTellsBothWindows) {
  Hwnd a = Make(WS_POPUP | WS_VISIBLE, {0, 0, 10, 10});
  Hwnd b = Make(WS_POPUP, {0, 0, 10, 10});
  // The visible window became active when it was made; the hidden one made after it did not take
  // over.
  EXPECT_EQ(GetActiveWindow(), a);
  spy_.Clear();
  SetActiveWindow(b);
  EXPECT_EQ(spy_.Count(a, WM_ACTIVATE), 1u);
  EXPECT_EQ(spy_.Count(b, WM_ACTIVATE), 1u);
  EXPECT_EQ(GetFocus(), b);
}

}  // namespace
}  // namespace platform::ui
