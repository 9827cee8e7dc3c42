/*
 * Checks sending and posting between threads. A send to another thread's window waits for its
 * answer, so the waiting thread must still serve messages sent to it, and a target whose thread
 * has ended must not be waited for. Thread messages need the receiving queue to exist before
 * anything is posted.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/Threads.h"
#include "tests/platform/ui/UiFixture.h"

namespace platform::ui {
namespace {

constexpr uint32_t kAsk = WM_USER + 10;
constexpr uint32_t kAnswer = WM_USER + 11;

// Atomic because the test thread writes it and the worker's window procedure reads it.
std::atomic<Hwnd> gMain{0};

int32_t WorkerProcedure(Hwnd w, uint32_t m, uint32_t wp, int32_t lp) {
  if (m == kAsk) return SendMessage(gMain, kAnswer, wp, 0) + 1;  // sends back to the waiting thread
  return DefaultWindowProc(w, m, wp, lp);
}

TEST_F(UiTest, CrossThreadSendThatSendsBackDoesNotDeadlock) {
  WindowClassSpec spec{0, WorkerProcedure, 0, 0, nullptr, 0, 0, 0, nullptr, u"KPWorker"};
  RegisterWindowClass(spec);
  Hwnd main = Make(WS_POPUP, {0, 0, 10, 10});
  gMain = main;
  spy_.SetHandler([](const MessageSpy::Entry& e) -> std::optional<int32_t> {
    if (e.message == kAnswer) return static_cast<int32_t>(e.wParam) * 10;
    return std::nullopt;
  });
  std::atomic<Hwnd> worker{0};
  std::atomic<bool> stop{false};
  std::thread thread([&] {
    worker = CreateWindow(0, u"KPWorker", u"", WS_POPUP, 0, 0, 5, 5, 0, 0, nullptr, nullptr);
    while (!stop) {
      Message m;
      if (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) DispatchMessage(m);
      // The wait ends after 5 ms even without input, so the loop soon notices that stop was set.
      WaitForObjectsOrInput(0, nullptr, false, 5, QS_ALLINPUT);
    }
    DestroyWindow(worker);
  });
  while (!worker) std::this_thread::yield();
  // The worker sends 4 back to this thread, the spy's handler answers 4 * 10 = 40, and the worker
  // adds 1. If this thread served nothing while waiting, neither side could go on.
  EXPECT_EQ(SendMessage(worker, kAsk, 4, 0), 41);
  stop = true;
  thread.join();
}

TEST_F(UiTest, SendToTheWindowOfAnEndedThreadAnswersZeroAtOnce) {
  WindowClassSpec spec{0, WorkerProcedure, 0, 0, nullptr, 0, 0, 0, nullptr, u"KPWorker2"};
  RegisterWindowClass(spec);
  Hwnd left = 0;
  // The thread ends without destroying its window, so the handle stays valid but nobody is left to
  // answer.
  std::thread([&] { left = CreateWindow(0, u"KPWorker2", u"", WS_POPUP, 0, 0, 5, 5, 0, 0, nullptr, nullptr); })
      .join();
  ASSERT_TRUE(IsWindow(left));
  EXPECT_EQ(SendMessage(left, kAsk, 1, 0), 0);
}

TEST_F(UiTest, ThreadMessagesReachTheirThread) {
  std::atomic<uint32_t> id{0};
  std::atomic<bool> ready{false};
  std::atomic<uint32_t> got{0};
  std::thread thread([&] {
    Message m;
    PeekMessage(&m, 0, 0, 0, PM_NOREMOVE);  // makes the queue
    id = CurrentThreadId();
    // Set only after the queue exists and the id is stored, so the post below has a valid target.
    ready = true;
    if (GetMessage(&m, 0, 0, 0) > 0) got = m.message;
  });
  while (!ready) std::this_thread::yield();
  EXPECT_TRUE(PostThreadMessage(id, 1866, 0, 0));
  thread.join();
  EXPECT_EQ(got, 1866u);
  // No thread has this id, so the post is refused.
  EXPECT_FALSE(PostThreadMessage(0xFFFFF, 1, 0, 0));
}

}  // namespace
}  // namespace platform::ui
