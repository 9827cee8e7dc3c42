#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/Threads.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"
#include "vm/interpreter/events/EventLoop.h"
#include "vm/interpreter/context/ExecContext.h"

namespace ui = platform::ui;

namespace {

// What the test window does with its messages: WM_USER is counted,
// WM_USER + 1 destroys the window, WM_USER + 2 stops the context and ends
// the loop as the application's end does.
constexpr uint32_t kCounted = ui::WM_USER;
constexpr uint32_t kClose = ui::WM_USER + 1;
constexpr uint32_t kEnd = ui::WM_USER + 2;

std::vector<uint32_t> gSeen;
CExecContext* gContext = nullptr;

int32_t TestWindowProc(ui::Hwnd window, uint32_t message, uint32_t wParam, int32_t lParam) {
  if (message >= kCounted && message <= kEnd) gSeen.push_back(message);
  if (message == kClose) ui::DestroyWindow(window);
  if (message == kEnd) {
    gContext->m_nState = kStateStopped;
    EndEventLoop();
  }
  return ui::DefaultWindowProc(window, message, wParam, lParam);
}

class EventLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static const uint16_t atom = ui::RegisterWindowClass(
        {0, TestWindowProc, 0, 0, nullptr, 0, 0, 0, nullptr, u"EventLoopTestWindow"});
    ASSERT_NE(atom, 0);
    gSeen.clear();
    gContext = &context;
  }
  void TearDown() override {
    if (ui::IsWindow(window)) ui::DestroyWindow(window);
    ui::Message message;
    while (ui::PeekMessage(&message, 0, 0, 0, ui::PM_REMOVE)) {
    }
    gContext = nullptr;
  }

  void Open() {
    window = ui::CreateWindow(0, u"EventLoopTestWindow", u"", ui::WS_POPUP, 0, 0, 20, 20, 0, 0, nullptr, nullptr);
    ASSERT_NE(window, 0u);
  }
  void Post(std::initializer_list<uint32_t> messages) {
    for (uint32_t message : messages) ASSERT_TRUE(ui::PostMessage(window, message, 0, 0));
  }
  bool bQuitPending() {
    ui::Message message;
    return ui::PeekMessage(&message, 0, ui::WM_QUIT, ui::WM_QUIT, ui::PM_REMOVE);
  }

  CExecContext context;
  ui::Hwnd window = 0;
};

// The loop serves the window until its code closes it, in the order the
// messages came; messages posted after the close are not taken.
TEST_F(EventLoopTest, TheWindowsMessagesRunUntilItsLastWindowCloses) {
  Open();
  Post({kCounted, kCounted, kClose, kCounted});
  EXPECT_EQ(nRunEventLoop(context), kEventLoopEnded);
  EXPECT_EQ(gSeen, (std::vector<uint32_t>{kCounted, kCounted, kClose}));
  EXPECT_FALSE(ui::IsWindow(window));
  EXPECT_EQ(ui::TopLevelWindowCount(platform::CurrentThreadId()), 0u);
}

// The cases in which the loop runs nothing or stops at once.
TEST_F(EventLoopTest, ALoopWithNothingToRunEndsWithoutTakingMessages) {
  CExecContext child;
  const struct {
    const char* what;
    bool window;
    int32_t state;
    int32_t childState;
    bool halted;
    size_t seen;
  } cases[] = {
      {"no window", false, kStateRunning, kStateRunning, false, 0},
      {"stopped context", true, kStateStopped, kStateRunning, false, 0},
      {"context asked to restart", true, kStateRestart, kStateRunning, false, 0},
      {"halted context", true, kStateRunning, kStateRunning, true, 0},
      {"its child's exception handler goes on", true, kStateStopped, kStatePendingException, false, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    gSeen.clear();
    if (c.window) Open();
    context.m_nState = c.state;
    context.m_bHalted = c.halted;
    child.m_nState = c.childState;
    context.m_pChild = &child;
    if (c.window) Post({kCounted, kClose});
    EXPECT_EQ(nRunEventLoop(context), kEventLoopEnded);
    EXPECT_EQ(gSeen.size(), c.seen);
    TearDown();
  }
  context.m_pChild = nullptr;
  context.m_nState = kStateRunning;
  context.m_bHalted = false;
}

// The quit message ends the loop with the window still open; one that the
// end request posts while the window's code runs is not left in the queue
// for the pumps that follow.
TEST_F(EventLoopTest, TheQuitMessageOrTheEndOfTheContextEndsTheLoop) {
  Open();
  Post({kCounted});
  ui::PostQuitMessage(0);
  EXPECT_EQ(nRunEventLoop(context), kEventLoopEnded);
  EXPECT_EQ(gSeen, std::vector<uint32_t>{kCounted});
  EXPECT_TRUE(ui::IsWindow(window));
  Post({kEnd, kCounted});
  EXPECT_EQ(nRunEventLoop(context), kEventLoopEnded);
  EXPECT_EQ(gSeen, (std::vector<uint32_t>{kCounted, kEnd}));
  EXPECT_FALSE(bQuitPending()) << "the end's quit was taken out";
  EXPECT_TRUE(ui::IsWindow(window));
}

// An end asked for on another thread wakes the loop that waits; without a
// loop running, nothing is posted.
TEST_F(EventLoopTest, AnEndFromAnotherThreadWakesTheWaitingLoop) {
  EndEventLoop();
  EXPECT_FALSE(bQuitPending());
  Open();
  std::atomic<bool> ended{false};
  // Asked again until the loop ended: the first ask may come before it runs.
  std::thread ender([&ended] {
    while (!ended.load()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      EndEventLoop();
    }
  });
  EXPECT_EQ(nRunEventLoop(context), kEventLoopEnded);
  ended.store(true);
  ender.join();
  EXPECT_TRUE(ui::IsWindow(window));
  EXPECT_TRUE(gSeen.empty());
}

}  // namespace
