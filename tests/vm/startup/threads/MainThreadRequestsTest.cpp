// Requests posted to the main thread run there at its wait points; once the
// main thread ends they are refused and nothing stays queued.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <semaphore>
#include <thread>

#include "platform/Synchronization.h"
#include "platform/Threads.h"
#include "tests/vm/startup/threads/Soon.h"
#include "vm/startup/threads/LanguageThread.h"
#include "vm/startup/threads/MainThreadRequests.h"

namespace {

// A request as a caller makes it: where and whether it ran, and the wake.
struct SRequest {
  std::atomic<uint32_t> nRanOn{0};
  std::atomic<int> nAnswers{0};
  std::atomic<bool> bRun{false};
  std::binary_semaphore answered{0};
};

void Answer(void* pRequest, bool bRun) noexcept {
  auto* pCall = static_cast<SRequest*>(pRequest);
  pCall->nRanOn.store(platform::CurrentThreadId());
  pCall->bRun.store(bRun);
  pCall->nAnswers.fetch_add(1);
  pCall->answered.release();
}

// Another thread posts the request (after the delay) and waits for its
// answer.
struct SPoster {
  SRequest request;
  std::atomic<bool> bAccepted{false};
  std::atomic<uint32_t> nPosterId{0};
  std::thread thread;
  explicit SPoster(std::chrono::milliseconds delay = {})
      : thread([this, delay] {
          nPosterId.store(platform::CurrentThreadId());
          std::this_thread::sleep_for(delay);
          const bool bQueued = bPostMainThreadRequest(Answer, &request);
          bAccepted.store(bQueued);
          if (bQueued) request.answered.acquire();
        }) {}
  ~SPoster() { Join(); }
  void Join() {
    if (thread.joinable()) thread.join();
  }
};

class MainThreadRequestsTest : public testing::Test {
 protected:
  void SetUp() override { OpenMainThreadRequests(); }
  void TearDown() override { CloseMainThreadRequests(); }
};

// Each wait point of the main thread runs a request posted from another
// thread on the main thread, exactly once.
TEST_F(MainThreadRequestsTest, WaitPointsRunPostsOnTheMainThread) {
  const struct {
    const char* pszWhat;
    std::function<void()> wait;
  } cases[] = {
      {"wait loop", [] { bWaitLoop(platform::kNoObject, 2); }},
      {"pause", [] { SleepServingMainThread(20); }},
      {"queue run", [] { RunMainThreadRequests(); }},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.pszWhat);
    SPoster poster;
    ASSERT_TRUE(bSoon([&] { return nQueuedMainThreadRequests() == 1; }));
    EXPECT_EQ(poster.request.nAnswers.load(), 0);
    t.wait();
    poster.Join();
    EXPECT_EQ(poster.request.nAnswers.load(), 1);
    EXPECT_TRUE(poster.request.bRun.load());
    EXPECT_EQ(poster.request.nRanOn.load(), platform::CurrentThreadId());
    EXPECT_NE(poster.request.nRanOn.load(), poster.nPosterId.load());
    EXPECT_EQ(nQueuedMainThreadRequests(), 0u);
  }
}

// A pause of the main thread answers a post that comes while it sleeps,
// without waiting for the end of the pause, and still lasts its time.
TEST_F(MainThreadRequestsTest, APauseAnswersAPostAsItComes) {
  using namespace std::chrono_literals;
  const auto start = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point answered;
  SPoster poster(20ms);
  std::thread watcher([&] {
    poster.Join();
    answered = std::chrono::steady_clock::now();
  });
  SleepServingMainThread(1000);
  const auto end = std::chrono::steady_clock::now();
  watcher.join();
  EXPECT_EQ(poster.request.nAnswers.load(), 1);
  EXPECT_LT(answered - start, 800ms);
  EXPECT_GE(end - start, 1000ms);
}

// Posts to a closed queue are refused and a close refuses what is queued:
// every caller is answered once and nothing stays queued.
TEST_F(MainThreadRequestsTest, TheEndOfTheMainThreadRefusesPosts) {
  {
    SPoster poster;
    ASSERT_TRUE(bSoon([&] { return nQueuedMainThreadRequests() == 1; }));
    CloseMainThreadRequests();
    poster.Join();
    EXPECT_TRUE(poster.bAccepted.load());
    EXPECT_EQ(poster.request.nAnswers.load(), 1);
    EXPECT_FALSE(poster.request.bRun.load());
    EXPECT_EQ(nQueuedMainThreadRequests(), 0u);
  }
  SPoster late;
  late.Join();
  EXPECT_FALSE(late.bAccepted.load());
  EXPECT_EQ(late.request.nAnswers.load(), 0);
  EXPECT_EQ(nQueuedMainThreadRequests(), 0u);
  RunMainThreadRequests();
  EXPECT_EQ(late.request.nAnswers.load(), 0);
}

// A post made on the main thread runs at once instead of waiting for
// itself; another thread's wait points run nothing of the queue.
TEST_F(MainThreadRequestsTest, OnlyTheMainThreadRunsRequests) {
  SRequest own;
  EXPECT_TRUE(bPostMainThreadRequest(Answer, &own));
  EXPECT_EQ(own.nAnswers.load(), 1);
  EXPECT_EQ(nQueuedMainThreadRequests(), 0u);
  SPoster poster;
  ASSERT_TRUE(bSoon([&] { return nQueuedMainThreadRequests() == 1; }));
  std::thread([] {
    RunMainThreadRequests();
    SleepServingMainThread(2);
  }).join();
  EXPECT_EQ(poster.request.nAnswers.load(), 0);
  EXPECT_EQ(nQueuedMainThreadRequests(), 1u);
  RunMainThreadRequests();
}

}  // namespace
