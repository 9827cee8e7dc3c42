/*
 * Pins down the order and number of messages that windows receive while they are created,
 * subclassed, restyled and destroyed, along with the lookups for classes, window words, registered
 * messages and the window tree. Most tests make windows through the fixture, clear the spy so that
 * setup traffic does not count, do one thing and compare what the spy recorded. Rectangles are
 * given as left, top, right, bottom. Some tests set a spy handler, which can answer a message
 * itself or return nullopt to give no answer of its own.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/LastError.h"
#include "platform/Threads.h"
#include "tests/platform/ui/UiFixture.h"

namespace platform::ui {
namespace {

using Order = std::vector<uint32_t>;

TEST_F(UiTest, VisibleChildIsCreatedInOrder) {
  Hwnd parent = Make(WS_POPUP, {0, 0, 100, 100});
  spy_.Clear();
  Hwnd child = Make(WS_CHILD | WS_VISIBLE, {1, 2, 11, 12}, parent);
  ASSERT_NE(child, 0u);
  Order seen = spy_.Messages(child);
  Order expected{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW};
  ASSERT_GE(seen.size(), expected.size());
  // Only the first six messages are compared, so creation may send more after WM_SHOWWINDOW
  // without failing here.
  EXPECT_EQ(Order(seen.begin(), seen.begin() + 6), expected);
}

TEST_F(UiTest, CreateAnsweringMinusOneLeavesNothing) {
  spy_.SetHandler([](const MessageSpy::Entry& e) -> std::optional<int32_t> {
    // An answer of -1 to WM_CREATE refuses the window: the creation call gives 0 and the half-made
    // window must not stay in the live count.
    if (e.message == WM_CREATE) return -1;
    return std::nullopt;
  });
  size_t before = LiveWindowCount();
  EXPECT_EQ(Make(WS_POPUP, {0, 0, 10, 10}), 0u);
  EXPECT_EQ(LiveWindowCount(), before);
}

// The top-level windows of a thread: its popups, owned ones included, not
// their children, not another thread's, not one being destroyed.
TEST_F(UiTest, TopLevelWindowsAreCountedByThread) {
  const uint32_t thread = platform::CurrentThreadId();
  // Counts are compared with this starting value, so windows that exist before the test do not
  // matter.
  const size_t before = TopLevelWindowCount(thread);
  Hwnd first = Make(WS_POPUP, {0, 0, 10, 10});
  Make(WS_CHILD, {0, 0, 5, 5}, first);
  Hwnd owned = Make(WS_POPUP, {0, 0, 10, 10}, first);
  // The child is not counted, while the owned popup is: first and owned make two.
  EXPECT_EQ(TopLevelWindowCount(thread), before + 2);
  size_t elsewhere = 0;
  std::thread other([&elsewhere] {
    // The window is created, counted and destroyed on the same thread, because a window belongs to
    // the thread that made it and Win32 lets only that thread destroy it.
    Hwnd window = CreateWindow(0, MessageSpy::ClassName(), u"", WS_POPUP, 0, 0, 10, 10, 0, 0, nullptr, nullptr);
    elsewhere = TopLevelWindowCount(platform::CurrentThreadId());
    DestroyWindow(window);
  });
  other.join();
  EXPECT_EQ(elsewhere, 1u);
  EXPECT_EQ(TopLevelWindowCount(thread), before + 2) << "another thread's window is not this one's";
  size_t whileDestroyed = 0;
  spy_.SetHandler([&](const MessageSpy::Entry& e) -> std::optional<int32_t> {
    // The count is taken from inside WM_DESTROY of the owned window. It has already left the count
    // by then, so only first remains, giving before + 1.
    if (e.message == WM_DESTROY && e.window == owned) whileDestroyed = TopLevelWindowCount(thread);
    return std::nullopt;
  });
  ASSERT_TRUE(DestroyWindow(owned));
  EXPECT_EQ(whileDestroyed, before + 1);
  ASSERT_TRUE(DestroyWindow(first));
  EXPECT_EQ(TopLevelWindowCount(thread), before);
}

TEST_F(UiTest, DestroyOrderIsParentFirstThenChildrenFirst) {
  Hwnd parent = Make(WS_POPUP, {0, 0, 100, 100});
  Hwnd first = Make(WS_CHILD, {0, 0, 10, 10}, parent);
  Hwnd second = Make(WS_CHILD, {0, 0, 10, 10}, parent);
  spy_.Clear();
  ASSERT_TRUE(DestroyWindow(parent));
  std::vector<std::pair<Hwnd, uint32_t>> seen;
  for (const auto& e : spy_.Entries())
    if (e.message == WM_DESTROY || e.message == WM_NCDESTROY) seen.emplace_back(e.window, e.message);
  // The two messages run in opposite directions: a parent hears WM_DESTROY while its children
  // still exist, and WM_NCDESTROY only once theirs have been sent. Siblings go in the order they
  // were made.
  std::vector<std::pair<Hwnd, uint32_t>> expected{{parent, WM_DESTROY},   {first, WM_DESTROY},
                                                  {second, WM_DESTROY},   {first, WM_NCDESTROY},
                                                  {second, WM_NCDESTROY}, {parent, WM_NCDESTROY}};
  EXPECT_EQ(seen, expected);
  EXPECT_FALSE(IsWindow(first));
}

TEST_F(UiTest, OwnedWindowsGoFirst) {
  Hwnd owner = Make(WS_POPUP, {0, 0, 10, 10});
  Hwnd owned = Make(WS_POPUP, {0, 0, 10, 10}, owner);
  EXPECT_EQ(RelatedWindow(owned, GW_OWNER), owner);
  spy_.Clear();
  DestroyWindow(owner);
  Order seen = spy_.Messages(0, {});
  auto destroyed = spy_.Entries();
  ASSERT_FALSE(destroyed.empty());
  // The call names the owner, yet the first WM_DESTROY of all must belong to the owned window.
  auto firstDestroy = std::find_if(destroyed.begin(), destroyed.end(),
                                   [](const MessageSpy::Entry& e) { return e.message == WM_DESTROY; });
  EXPECT_EQ(firstDestroy->window, owned);
}

// These are globals because a window procedure is a plain function pointer and cannot capture the
// test's locals.
int32_t gSubclassCalls = 0;
uint32_t gPrevious = 0;
int32_t CountingProcedure(Hwnd w, uint32_t m, uint32_t wp, int32_t lp) {
  if (m == WM_USER + 1) ++gSubclassCalls;
  // Passing each message on to the replaced procedure keeps the chain whole; without it the spy
  // behind the class procedure would record nothing and its count would be 0.
  return CallWindowProcedure(reinterpret_cast<WindowProc>(static_cast<uintptr_t>(gPrevious)), w, m, wp, lp);
}

TEST_F(UiTest, SubclassChainReachesTheClassProcedure) {
  Hwnd window = Make(WS_POPUP, {0, 0, 10, 10});
  // SetWindowWord returns the value it replaces, here the class procedure, which CountingProcedure
  // needs for its onward call.
  gPrevious = SetWindowWord(window, GWL_WNDPROC, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&CountingProcedure)));
  EXPECT_NE(gPrevious, 0u);
  spy_.Clear();
  SendMessage(window, WM_USER + 1, 0, 0);
  EXPECT_EQ(gSubclassCalls, 1);
  EXPECT_EQ(spy_.Count(window, WM_USER + 1), 1u);
}

int32_t OtherProcedure(Hwnd w, uint32_t m, uint32_t wp, int32_t lp) { return DefaultWindowProc(w, m, wp, lp); }

TEST_F(UiTest, ClassesAreFoundByNameWhateverTheCase) {
  WindowClassSpec spec{0, OtherProcedure, 0, 4, nullptr, 0, 0, 0, nullptr, u"KV7Test"};
  uint16_t atom = RegisterWindowClass(spec);
  // Atoms made from strings start at 0xC000, and 0 means that registration failed, as the second
  // attempt with the same name shows.
  EXPECT_GE(atom, 0xC000);
  EXPECT_EQ(RegisterWindowClass(spec), 0);
  EXPECT_EQ(GetLastError(), kErrorClassAlreadyExists);
  WindowClassSpec found{};
  ASSERT_TRUE(FindWindowClass(nullptr, u"kv7test", &found));
  EXPECT_EQ(found.procedure, &OtherProcedure);
  EXPECT_EQ(found.windowExtra, 4);
  EXPECT_TRUE(UnregisterWindowClass(u"KV7Test", nullptr));
  // With a null result pointer the lookup only tells whether the class exists.
  EXPECT_FALSE(FindWindowClass(nullptr, u"KV7Test", nullptr));
}

TEST_F(UiTest, ExtraBytesAndWordsRoundTrip) {
  Hwnd window = Make(WS_POPUP, {0, 0, 10, 10}, 0, 0, MessageSpy::ClassName(), 0);
  // The call returns the former value; 0 shows that the extra bytes start out cleared.
  EXPECT_EQ(SetWindowWord(window, 0, 0x12345678), 0u);
  EXPECT_EQ(WindowWord(window, 0), 0x12345678u);
  EXPECT_EQ(WindowWord(window, 4), 0u);  // past the 4 extra bytes
  EXPECT_EQ(GetLastError(), 1413u);
  SetWindowWord(window, GWL_USERDATA, 7);
  EXPECT_EQ(WindowWord(window, GWL_USERDATA), 7u);
}

TEST_F(UiTest, StyleChangesAreAnnounced) {
  Hwnd window = Make(WS_POPUP, {0, 0, 10, 10});
  spy_.Clear();
  SetWindowWord(window, GWL_STYLE, WS_POPUP | WS_BORDER);
  // The extra parentheses around the list keep the preprocessor from splitting the macro's
  // arguments at the comma inside the braces.
  EXPECT_EQ(spy_.Messages(window), (Order{WM_STYLECHANGING, WM_STYLECHANGED}));
  EXPECT_EQ(WindowWord(window, GWL_STYLE), WS_POPUP | WS_BORDER);
}

TEST_F(UiTest, RegisteredMessagesKeepTheirNumbers) {
  uint32_t first = RegisterWindowMessage(u"SocketEvenement");
  EXPECT_GE(first, kFirstRegisteredMessage);
  // Names differing only in case share one number, so both spellings reach the same receivers. An
  // empty name is refused with 0.
  EXPECT_EQ(RegisterWindowMessage(u"socketevenement"), first);
  EXPECT_NE(RegisterWindowMessage(u"Other"), first);
  EXPECT_EQ(RegisterWindowMessage(u""), 0u);
}

TEST_F(UiTest, TreeIsWalkedFromTheDesktop) {
  Hwnd top = Make(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
  Hwnd a = Make(WS_CHILD, {0, 0, 5, 5}, top);
  Hwnd b = Make(WS_CHILD, {0, 0, 5, 5}, top);
  // Children are walked in the order they were made: GW_CHILD gives a, the next one is b, and 0
  // ends the list.
  EXPECT_EQ(RelatedWindow(top, GW_CHILD), a);
  EXPECT_EQ(RelatedWindow(a, GW_HWNDNEXT), b);
  EXPECT_EQ(RelatedWindow(b, GW_HWNDNEXT), 0u);
  EXPECT_EQ(RelatedWindow(DesktopWindow(), GW_CHILD), top);
  EXPECT_EQ(ParentOf(a), top);
  EXPECT_EQ(FindTopLevelWindow(MessageSpy::ClassName(), nullptr), top);
  EXPECT_EQ(WindowThread(a), WindowThread(top));
}

TEST_F(UiTest, HandlesAreNeverZeroOrOne) {
  Hwnd window = Make(WS_POPUP, {0, 0, 5, 5});
  // Win32 gives 0 and 1 special meanings where a window is expected, such as HWND_TOP and
  // HWND_BOTTOM, so no real window may have them.
  EXPECT_GT(window, 1u);
  DestroyWindow(window);
  Hwnd again = Make(WS_POPUP, {0, 0, 5, 5});
  // A handle just freed is not handed out again at once; otherwise a stale copy of it would pass
  // for the new window.
  EXPECT_NE(again, window);
  EXPECT_FALSE(IsWindow(window));
}

}  // namespace
}  // namespace platform::ui
