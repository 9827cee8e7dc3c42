/*
 * Runs CWorkerThread with small work functions and checks its flags, restart, joining and failed
 * thread creation. The work functions report through a Counter handed over as the data pointer;
 * its members are atomic because the worker and the test thread use them at the same time. A
 * Counter is declared before its worker and so outlives it.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "common/worker/WorkerThread.h"

namespace {

struct Counter {
  std::atomic<int> runs{0};
  std::atomic<int> items{0};
};

// Serves the work semaphore until asked to end, like the trace writer.
void ServeQueue(CWorkerThread* worker, void* data) {
  auto* counter = static_cast<Counter*>(data);
  ++counter->runs;
  while (!worker->EndRequested()) {
    // Stop also wakes this wait, so the end request is tested again; otherwise that wake-up would
    // be counted as an item.
    if (platform::WaitForObject(worker->workSemaphore(), 1000) == 0 && !worker->EndRequested()) ++counter->items;
  }
}

void ReturnAtOnce(CWorkerThread*, void* data) { ++static_cast<Counter*>(data)->runs; }

TEST(WorkerThread, RunsWorkAndStopsAWaitingWorker) {
  Counter counter;
  CWorkerThread worker;
  // A worker that was never started already counts as ended.
  EXPECT_EQ(worker.flags(), CWorkerThread::kEnded);
  ASSERT_EQ(worker.bStart(ServeQueue, &counter), 1u);
  EXPECT_EQ(worker.flags() & CWorkerThread::kRunning, CWorkerThread::kRunning);
  // A second start finds it running and creates no second thread.
  EXPECT_EQ(worker.bStart(ServeQueue, &counter), 1u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(nReleaseSemaphore(worker.workSemaphore()), 0u);
  while (counter.items < 3) std::this_thread::yield();
  worker.Stop();  // the work waits on its semaphore: Stop wakes it
  EXPECT_EQ(worker.flags() & (CWorkerThread::kRunning | CWorkerThread::kEnded), CWorkerThread::kEnded);
  EXPECT_EQ(counter.runs, 1);
  // It starts again after a stop.
  ASSERT_EQ(worker.bStart(ServeQueue, &counter), 1u);
  worker.Stop();
  EXPECT_EQ(counter.runs, 2);
}

TEST(WorkerThread, WorkThatEndsAtOnceIsJoined) {
  Counter counter;
  CWorkerThread worker;
  uint32_t answer = worker.bStart(ReturnAtOnce, &counter);
  // The work may finish before or after bStart answers, so both results are accepted.
  EXPECT_TRUE(answer == 1 || answer == 2);
  worker.Stop();
  EXPECT_EQ(counter.runs, 1);
  EXPECT_EQ(worker.flags() & CWorkerThread::kRunning, 0u);
}

TEST(WorkerThread, ThreadThatCannotBeCreatedLeavesFlagsEnded) {
  // Static storage lets the lambda count without a capture; the reset below keeps repeated runs in
  // one process independent.
  static std::atomic<int> attempts{0};
  attempts = 0;
  CWorkerThread::SetThreadCreator([](pthread_t*, void* (*)(void*), void*) {
    ++attempts;
    return false;
  });
  Counter counter;
  CWorkerThread worker;
  EXPECT_EQ(worker.bStart(ServeQueue, &counter), 0u);
  // The creator is set for the whole class, so it is restored before the checks and later tests
  // get real threads.
  CWorkerThread::SetThreadCreator(nullptr);
  EXPECT_EQ(attempts, 11);
  EXPECT_EQ(worker.flags(), CWorkerThread::kEnded);
  EXPECT_EQ(counter.runs, 0);
}

TEST(WorkerThread, ReleasingAFullSemaphoreAnswersFive) {
  CWorkerThread worker;
  EXPECT_EQ(nReleaseSemaphore(worker.wakeSemaphore()), 0u);
  // This semaphore holds one release at most. The refused one leaves nothing behind, so the second
  // wait below times out.
  EXPECT_EQ(nReleaseSemaphore(worker.wakeSemaphore()), 5u);
  EXPECT_EQ(platform::WaitForObject(worker.wakeSemaphore(), 0), 0u);
  EXPECT_EQ(platform::WaitForObject(worker.wakeSemaphore(), 0), platform::kWaitTimedOut);
  EXPECT_EQ(nReleaseSemaphore(platform::kNoObject), 2u);
}

}  // namespace
