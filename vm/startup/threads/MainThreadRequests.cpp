/*
 * Carries calls from other threads to the main thread through one shared deque under a mutex. A
 * post appends and wakes the condition variable; the main thread swaps the whole deque out under
 * the lock and runs it unlocked. The stored thread id serves both as the open mark and as the test
 * of who may run requests. A queued request's function gets true when it is run and false when the
 * close refuses it; a post that returns false never calls it.
 */
#include "vm/startup/threads/MainThreadRequests.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/Threads.h"
#include "vm/startup/threads/LanguageThread.h"

namespace {

struct SRequest {
  MainThreadRun pfnRun;
  void* pRequest;
};

struct SQueue {
  std::mutex lock;
  std::condition_variable posted;
  std::deque<SRequest> requests;
  uint32_t nMainThreadId = 0;  // 0 while closed
};

SQueue& Queue() noexcept {
  static SQueue queue;
  return queue;
}

bool bOnOpenMainThread(SQueue& queue) noexcept {
  return queue.nMainThreadId != 0 && queue.nMainThreadId == platform::CurrentThreadId();
}

// Answers the requests taken out of the queue, without its lock held.
void Answer(std::deque<SRequest>& taken, bool bRun) noexcept {
  for (const SRequest& request : taken) request.pfnRun(request.pRequest, bRun);
}

}  // namespace

void OpenMainThreadRequests() noexcept {
  SQueue& queue = Queue();
  const std::lock_guard<std::mutex> hold(queue.lock);
  queue.nMainThreadId = platform::CurrentThreadId();
  SetMainThread(queue.nMainThreadId);
}

void CloseMainThreadRequests() noexcept {
  SQueue& queue = Queue();
  std::deque<SRequest> taken;
  {
    const std::lock_guard<std::mutex> hold(queue.lock);
    // Clearing the id and emptying the deque in one hold leaves no gap in which a post could be
    // accepted and then forgotten.
    queue.nMainThreadId = 0;
    taken.swap(queue.requests);
  }
  Answer(taken, false);
}

bool bPostMainThreadRequest(MainThreadRun pfnRun, void* pRequest) noexcept {
  SQueue& queue = Queue();
  {
    std::unique_lock<std::mutex> hold(queue.lock);
    if (queue.nMainThreadId == 0) return false;
    // Posted on the main thread itself (from a context of another thread
    // record): queued, it would wait for itself.
    if (bOnOpenMainThread(queue)) {
      // The mutex is not recursive, so a request that posts again would deadlock if it were still
      // held.
      hold.unlock();
      pfnRun(pRequest, true);
      return true;
    }
    try {
      queue.requests.push_back({pfnRun, pRequest});
    } catch (...) {
      return false;
    }
  }
  queue.posted.notify_all();
  return true;
}

void RunMainThreadRequests() noexcept {
  SQueue& queue = Queue();
  for (;;) {
    std::deque<SRequest> taken;
    {
      const std::lock_guard<std::mutex> hold(queue.lock);
      // Tested again each round, since a request just run may have closed the queue.
      if (!bOnOpenMainThread(queue)) return;
      taken.swap(queue.requests);
    }
    if (taken.empty()) return;
    Answer(taken, true);
  }
}

void SleepServingMainThread(uint32_t milliseconds) noexcept {
  SQueue& queue = Queue();
  // The deadline is fixed once, so serving requests does not lengthen the sleep: of 100 ms, a
  // request arriving at 20 and running for 30 leaves 50.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  std::unique_lock<std::mutex> hold(queue.lock);
  if (!bOnOpenMainThread(queue)) {
    hold.unlock();
    platform::Sleep(milliseconds);
    return;
  }
  for (;;) {
    queue.posted.wait_until(hold, deadline, [&queue] { return !queue.requests.empty(); });
    // Still empty means the deadline passed; a request found at the deadline is run first.
    if (queue.requests.empty()) return;
    hold.unlock();
    RunMainThreadRequests();
    hold.lock();
  }
}

size_t nQueuedMainThreadRequests() noexcept {
  SQueue& queue = Queue();
  const std::lock_guard<std::mutex> hold(queue.lock);
  // Requests already swapped out to be run are not counted.
  return queue.requests.size();
}

void InstallMainThreadRequests() noexcept { SetMainThreadPost(bPostMainThreadRequest); }
