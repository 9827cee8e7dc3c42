#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "platform/Synchronization.h"
#include "vm/code/threads/ThreadRequests.h"

namespace {

struct FakeRequest final : IThreadRequest {
  platform::ObjectHandle event = platform::CreateEvent(true, true);
  int nRefs = 1;
  ~FakeRequest() { platform::CloseObject(event); }
  void Release() noexcept override { --nRefs; }
  platform::ObjectHandle hEvent() noexcept override { return event; }
};

// Serves a fixed number of waits, then reports that the thread is ended.
// With pStopRequests, each wait also sets the flag that stops new requests.
struct FakeThread final : IServingThread {
  std::deque<FakeRequest*> queue;
  std::vector<uint32_t> states;
  std::vector<platform::ObjectHandle> waitedOn;
  int nWaitsLeft = 0;
  std::atomic<uint32_t>* pStopRequests = nullptr;

  IThreadRequest* pTakeRequest() noexcept override {
    if (queue.empty()) return nullptr;
    FakeRequest* p = queue.front();
    queue.pop_front();
    return p;
  }
  void SetState(uint32_t nState) noexcept override { states.push_back(nState); }
  bool bWait(platform::ObjectHandle hEvent) noexcept override {
    waitedOn.push_back(hEvent);
    if (pStopRequests) *pStopRequests = kVmFlagNoRequests;
    return nWaitsLeft-- > 0;
  }
};

TEST(ThreadRequests, ServesQueuedRequestsUntilEndedFromOutside) {
  FakeRequest first, second;
  FakeThread thread;
  thread.queue = {&first, &second};
  thread.nWaitsLeft = 2;
  std::atomic<uint32_t> flags{0};
  EXPECT_EQ(ProcessThreadRequests(thread, flags), 0);
  // First request, then the second one, which stays current once the queue is empty.
  EXPECT_EQ(thread.waitedOn, (std::vector<platform::ObjectHandle>{first.event, second.event, second.event}));
  EXPECT_EQ(thread.states, (std::vector<uint32_t>{3, 2, 3, 2, 3, 2}));
  EXPECT_EQ(platform::WaitForObject(first.event, 0), platform::kWaitTimedOut);  // served events are reset
  EXPECT_EQ(first.nRefs, 0);
  EXPECT_EQ(second.nRefs, 0);
}

TEST(ThreadRequests, NoRequestOrRequestsStopped) {
  FakeThread idle;
  std::atomic<uint32_t> flags{0};
  EXPECT_EQ(ProcessThreadRequests(idle, flags), 1);
  EXPECT_TRUE(idle.states.empty());

  FakeRequest queued;
  FakeThread stopped;
  stopped.queue = {&queued};
  flags = kVmFlagNoRequests;
  EXPECT_EQ(ProcessThreadRequests(stopped, flags), 1);
  EXPECT_EQ(stopped.queue.size(), 1u);  // left in the queue
  EXPECT_EQ(queued.nRefs, 1);

  // While the flag is set, a serving thread keeps its current request.
  FakeRequest first, second;
  FakeThread serving;
  serving.queue = {&first, &second};
  serving.nWaitsLeft = 1;
  flags = 0;
  serving.pStopRequests = &flags;
  EXPECT_EQ(ProcessThreadRequests(serving, flags), 0);
  EXPECT_EQ(serving.waitedOn, (std::vector<platform::ObjectHandle>{first.event, first.event}));
  EXPECT_EQ(serving.queue.size(), 1u);
  EXPECT_EQ(first.nRefs, 0);
}

}  // namespace
