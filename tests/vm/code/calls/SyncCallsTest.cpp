#include "vm/code/calls/SyncCalls.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "common/errors/CXError.h"
#include "vm/variables/signals/Signal.h"

namespace {

// A thread record that logs its states and waits through the platform.
struct SRecordingThread : IWaitingThread {
  std::vector<uint32_t> states;
  CSyncSignal* pSignal = nullptr;
  void SetState(uint32_t nState) noexcept override { states.push_back(nState); }
  uint32_t nWait(platform::ObjectHandle h, uint32_t nTimeoutMs) noexcept override {
    return platform::WaitForObject(h, nTimeoutMs);
  }
  CSyncSignal* pThreadSignal() noexcept override { return pSignal; }
  int32_t nRequest(uint32_t) noexcept override { return 7; }
};

TEST(SyncCalls, NamedSignalAcrossThreadsWithStatesAndNotice) {
  CXError error;
  SRecordingThread thread;
  static std::atomic<int> nNotices;
  nNotices = 0;
  SSyncCall call{nullptr, &error, &thread, nullptr, [](CExecContext*) noexcept { ++nNotices; }};
  ASSERT_TRUE(bCreateSignal(call, u"Ready", 0, 1, 0));
  EXPECT_FALSE(bWaitSignal(call, u"READY", 0));  // starts clear; names fold case

  std::thread setter([] { bSetNamedSignal(u"ready"); });
  EXPECT_TRUE(bWaitSignal(call, u"Ready", 10000));
  setter.join();
  EXPECT_FALSE(bWaitSignal(call, u"Ready", 0));  // automatic: cleared by the waiter
  EXPECT_EQ(nNotices.load(), 3);
  EXPECT_EQ(thread.states, (std::vector<uint32_t>{3, 2, 3, 2, 3, 2}));
  DestroyNamedObject(u"Ready");
}

TEST(SyncCalls, CreateErrorsAndModes) {
  CXError error;
  SSyncCall call{nullptr, &error};
  ASSERT_TRUE(bCreateSignal(call, u"Manual", 1, 0, 0));  // manual, starts set
  EXPECT_TRUE(bWaitSignal(call, u"Manual", 0));
  EXPECT_TRUE(bWaitSignal(call, u"Manual", 0));
  EXPECT_FALSE(bCreateSignal(call, u"MANUAL", 0, 0, 0));
  EXPECT_EQ(error.nCode, int32_t(kErrSignalExists));

  ASSERT_TRUE(bCreateSemaphore(call, u"Pool", 3, 1, 0));  // two counts free
  EXPECT_TRUE(bWaitSemaphore(call, u"Pool", 0));
  EXPECT_TRUE(bWaitSemaphore(call, u"Pool", 0));
  EXPECT_FALSE(bWaitSemaphore(call, u"Pool", 0));
  EXPECT_TRUE(bReleaseNamedSemaphore(u"pool", 1, &error));
  EXPECT_TRUE(bWaitSemaphore(call, u"Pool", 0));
  EXPECT_FALSE(bCreateSemaphore(call, u"pool", 1, 0, 0));
  EXPECT_EQ(error.nCode, int32_t(kErrSemaphoreExists));

  error.Reset();
  EXPECT_FALSE(bCreateSemaphore(call, u"Bad", 1, 2, 8));  // more taken than the maximum
  EXPECT_EQ(error.nCode, int32_t(kErrSemaphoreRefused));
  for (auto name : {u"Manual", u"Pool"}) DestroyNamedObject(name);
}

TEST(SyncCalls, SemaphoreMadeOnFirstWaitReleasesWaitersAcrossThreads) {
  SSyncCall call;
  EXPECT_TRUE(bWaitSemaphore(call, u"Lazy", 0));  // default: one count
  std::atomic<bool> bPassed{false};
  std::thread waiter([&] { bPassed = bWaitSemaphore(SSyncCall{}, u"Lazy", 10000); });
  ASSERT_TRUE(bReleaseNamedSemaphore(u"Lazy", 1, nullptr));
  waiter.join();
  EXPECT_TRUE(bPassed.load());
  DestroyNamedObject(u"Lazy");
}

TEST(SyncCalls, DestroyWhileWaitingKeepsTheObjectForTheWaiter) {
  SSyncCall call;
  ASSERT_TRUE(bCreateSignal(call, u"Gone", 0, 1, 2));
  std::thread waiter([] { EXPECT_FALSE(bWaitSignal(SSyncCall{}, u"Gone", 200)); });
  DestroyNamedObject(u"Gone");
  waiter.join();
  DestroyNamedObject(u"Gone");  // made again when the waiter came late
}

TEST(SyncCalls, ThreadSignalAndSignalObjects) {
  SRecordingThread thread;
  SSyncCall call{nullptr, nullptr, &thread};
  EXPECT_TRUE(bWaitThreadSignal(call, 0));  // no signal: nothing to wait for

  CSyncSignal own(true, true);
  thread.pSignal = &own;
  EXPECT_TRUE(bWaitThreadSignal(call, 0));
  EXPECT_FALSE(bWaitThreadSignal(call, 0));  // reset after the wait

  CSignalInstance* pSignal = CSignalInstance::pCreateAutomatic(true);
  std::thread opener([pSignal] { pSignal->Signal().bSet(); });
  EXPECT_TRUE(bWaitSignalObject(call, pSignal, 10000));
  opener.join();
  EXPECT_FALSE(bWaitSignalObject(call, pSignal, 0));
  EXPECT_FALSE(bWaitSignalObject(call, nullptr, 0));
  pSignal->Release();

  EXPECT_EQ(nThreadRequest(call, u"", 5), 7);
  EXPECT_EQ(nThreadRequest(call, u"Other", 5), 1);  // no thread directory
}

}  // namespace
