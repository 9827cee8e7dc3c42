// The worker thread: the start handshake, the stop request, the failure to
// start, and no thread left behind.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "common/errors/CXError.h"
#include "communication/common/threads/WorkerThread.h"
#include "communication/component/module/ComModule.h"
#include "platform/Threads.h"

namespace {

using com::CWorkerThread;

std::atomic<int> gLoops{0};

// A loop as the serial and socket code write it: runs until asked to stop,
// waking on the semaphore.
void Loop(CWorkerThread* worker) noexcept {
  worker->MarkRunning();
  const platform::ObjectHandle wake = worker->wakeSemaphore();
  while (!worker->bStopRequested()) {
    ++gLoops;
    nWaitHandle(&wake, 1000);
  }
  worker->MarkStopped();
}

TEST(WorkerThread, StartsStopsAndJoins) {
  CWorkerThread worker;
  EXPECT_EQ(worker.flags(), uint32_t(CWorkerThread::kStopped));
  ASSERT_EQ(worker.nStart(Loop, &worker, true, false), 1u);
  EXPECT_TRUE(worker.bIsRunning());
  EXPECT_EQ(worker.nStart(Loop, &worker, true, false), 1u) << "a running worker starts no second thread";
  worker.Stop(true);
  EXPECT_FALSE(worker.bIsRunning()) << "Stop with the wait returns after the loop has ended";
  EXPECT_TRUE(worker.flags() & CWorkerThread::kStopped);
  // It starts again after a stop.
  EXPECT_EQ(worker.nStart(Loop, &worker, true, false), 1u);
  worker.Stop(true);
}

TEST(WorkerThread, AFunctionThatNeverRunsEndsTheWait) {
  CWorkerThread worker;
  EXPECT_EQ(worker.nStart([](CWorkerThread*) noexcept {}, nullptr, true, false), 2u);
}

TEST(WorkerThread, ElevenFailedCreationsGiveUp) {
  CWorkerThread::SetThreadMaker([](uint32_t (*)(void*), void*, uint32_t*) -> platform::ObjectHandle { return 0; });
  CWorkerThread worker;
  CXError error;
  const auto before = std::chrono::steady_clock::now();
  EXPECT_EQ(worker.nStartOrReport(Loop, &worker, true, true, nullptr, &error, ComModuleInfo(), kComErrThreadNotStarted),
            0u);
  const auto elapsed = std::chrono::steady_clock::now() - before;
  CWorkerThread::SetThreadMaker(nullptr);
  EXPECT_GE(elapsed, std::chrono::milliseconds(390)) << "ten waits of 40 ms between the attempts";
  EXPECT_EQ(worker.flags(), uint32_t(CWorkerThread::kStopped));
  EXPECT_EQ(error.nCode, int32_t(kComErrThreadNotStarted));
  int32_t previous = -1;
  const platform::ObjectHandle start = worker.startSemaphore();
  EXPECT_EQ(nWaitHandle(&start, 0), 0u) << "the start signal was given for the abandoned start";
  EXPECT_EQ(nReleaseSemaphoreN(&start, 1, &previous, false), 0u);
  EXPECT_EQ(previous, 0);
}

TEST(WorkerThread, SemaphoreWrappers) {
  platform::ObjectHandle semaphore = 0;
  ASSERT_EQ(nCreateSemaphore(&semaphore, 0, 1), 0u);
  EXPECT_EQ(nWaitHandle(&semaphore, 0), 1u) << "not signalled: timed out";
  EXPECT_EQ(nReleaseSemaphoreN(&semaphore, 1, nullptr, true), 0u);
  EXPECT_EQ(nReleaseSemaphoreN(&semaphore, 1, nullptr, false), 5u) << "beyond the maximum";
  EXPECT_EQ(nWaitHandle(&semaphore, 0), 0u);
  CloseHandleIfSet(&semaphore);
  EXPECT_EQ(semaphore, 0u);
  EXPECT_EQ(nWaitHandle(&semaphore, 0), 2u) << "no object";
  CloseHandleIfSet(&semaphore);
}

TEST(WorkerThread, TwoHundredRoundsLeaveNoThread) {
  for (int round = 0; round < 200; ++round) {
    CWorkerThread worker;
    ASSERT_EQ(worker.nStart(Loop, &worker, true, false), 1u) << round;
  }
}

}  // namespace
