/*
 * Checks events, semaphores and mutexes through real handles, real threads and short waits on the
 * steady clock. A test creates its objects, usually in a guard that closes them on scope exit, and
 * probes their state by waiting with a timeout of 0, which also takes an auto-reset event, a
 * semaphore count or a mutex when it succeeds. Tests that need blocked waiters share one helper
 * that starts the threads, lets them block, runs a signalling callback and returns the wait
 * results. A satisfied wait answers an index into its objects, so 0 means success for a single
 * object.
 */
#include "platform/Synchronization.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/LastError.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// Closes the handle at the end of a test.
struct Handle {
  // Tests write this directly: one sets it to kNoObject after closing the object by hand, so the
  // destructor does not close it again, and others fill it from a thread that creates the object.
  ObjectHandle value;
  explicit Handle(ObjectHandle handle) : value(handle) {}
  ~Handle() {
    if (value != kNoObject) CloseObject(value);
  }
  // Lets a guard be passed to the API or copied into an array of handles; the copy is a plain
  // number and does not own the object.
  operator ObjectHandle() const { return value; }
};

// Adds the user and system time of the calling thread alone, so time spent blocked does not count:
// 3000 us of user and 1500 us of system time give 4.5.
double ThreadCpuMilliseconds() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_utime.tv_sec * 1000.0 + usage.ru_utime.tv_usec / 1000.0 + usage.ru_stime.tv_sec * 1000.0 +
         usage.ru_stime.tv_usec / 1000.0;
}

// Runs `count` threads that each wait once on `object` and keep the results.
std::vector<uint32_t> WaitOnThreads(ObjectHandle object, int count, uint32_t timeoutMs,
                                    void (*whileWaiting)(ObjectHandle)) {
  // Sized before any thread starts, so each thread writes its own element without a lock and the
  // storage never moves.
  std::vector<uint32_t> results(count);
  std::atomic<int> started{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < count; ++i) {
    // The index is captured by value because the loop changes it; the rest can be references
    // because every thread is joined before the function returns.
    threads.emplace_back([&, i] {
      ++started;
      results[i] = WaitForObject(object, timeoutMs);
    });
  }
  while (started < count) std::this_thread::yield();
  // The counter rises before the wait is entered, so it cannot show that a thread is blocked; the
  // pause covers that gap. Keep timeoutMs well above 50, or waits may run out before the callback.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // let them block
  // Runs on the calling thread, which matters for mutexes: the caller owns the mutex, so only it
  // can release it here.
  whileWaiting(object);
  for (auto& thread : threads) thread.join();
  return results;
}

int CountOf(const std::vector<uint32_t>& results, uint32_t value) {
  int count = 0;
  for (uint32_t result : results) count += result == value;
  return count;
}

TEST(WaitTest, TimesOutWithinToleranceWithoutSpinning) {
  Handle event(CreateEvent(true, false));
  ASSERT_NE(event.value, kNoObject);
  double cpuBefore = ThreadCpuMilliseconds();
  auto start = Clock::now();
  EXPECT_EQ(WaitForObject(event, 60), kWaitTimedOut);
  auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  // The cast drops fractions, so a wait of 59.9 ms reads as 59.
  EXPECT_GE(elapsed, 59);
  EXPECT_LT(elapsed, 250);
  // A wait that polled in a loop would burn close to 60 ms of CPU time; a blocked one uses almost
  // none.
  EXPECT_LT(ThreadCpuMilliseconds() - cpuBefore, 20.0);
  EXPECT_EQ(WaitForObject(event, 0), kWaitTimedOut);
}

TEST(WaitTest, BadArgumentsFail) {
  Handle event(CreateEvent(true, true));
  ObjectHandle twice[] = {event, event};
  EXPECT_EQ(WaitForObject(0x7FFFFFF0u, 0), kWaitFailed);
  EXPECT_EQ(GetLastError(), kErrorInvalidHandle);
  EXPECT_EQ(WaitForObjects(0, twice, false, 0), kWaitFailed);
  EXPECT_EQ(GetLastError(), kErrorInvalidParameter);
  EXPECT_EQ(WaitForObjects(2, twice, true, 0), kWaitFailed);
  EXPECT_EQ(GetLastError(), kErrorInvalidParameter);
  EXPECT_EQ(WaitForObjects(2, twice, false, 0), 0u);  // the same object twice is fine for "any"
  EXPECT_TRUE(CloseObject(event));
  event.value = kNoObject;
  // The array still holds the old handle number, so this closes an object that is already gone.
  EXPECT_FALSE(CloseObject(twice[0]));
  EXPECT_EQ(GetLastError(), kErrorInvalidHandle);
}

TEST(WaitTest, AnyAnswersTheLowestSignalledIndex) {
  Handle first(CreateEvent(true, false));
  Handle second(CreateSemaphore(1, 1));
  Handle third(CreateEvent(true, true));
  ObjectHandle objects[] = {first, second, third};
  // Index 0 is not set, and both 1 and 2 are ready, so the lower one wins. That empties the
  // semaphore, and the same call then answers 2.
  EXPECT_EQ(WaitForObjects(3, objects, false, 0), 1u);  // takes the semaphore's count
  EXPECT_EQ(WaitForObjects(3, objects, false, 0), 2u);
  ResetEvent(third);
  std::thread setter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    SetEvent(first);
  });
  EXPECT_EQ(WaitForObjects(3, objects, false, 1000), 0u);
  setter.join();
}

TEST(WaitTest, AllTakesEveryObjectTogetherOrNone) {
  Handle event(CreateEvent(false, true));
  Handle semaphore(CreateSemaphore(0, 2));
  ObjectHandle objects[] = {event, semaphore};
  // Only the event is signalled: nothing is taken.
  EXPECT_EQ(WaitForObjects(2, objects, true, 20), kWaitTimedOut);
  // Success shows that the failed wait left the event set. This wait resets it, so it must be set
  // again for the next part.
  EXPECT_EQ(WaitForObject(event, 0), 0u);
  SetEvent(event);
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ReleaseSemaphore(semaphore, 1);
  });
  EXPECT_EQ(WaitForObjects(2, objects, true, 1000), 0u);
  releaser.join();
  // Both were taken: the auto-reset event is reset, the count is 0.
  EXPECT_EQ(WaitForObject(event, 0), kWaitTimedOut);
  EXPECT_EQ(WaitForObject(semaphore, 0), kWaitTimedOut);
}

TEST(EventTest, ManualResetStaysSetUntilReset) {
  Handle event(CreateEvent(true, false));
  EXPECT_TRUE(SetEvent(event));
  EXPECT_EQ(WaitForObject(event, 0), 0u);
  EXPECT_EQ(WaitForObject(event, 0), 0u);
  EXPECT_TRUE(ResetEvent(event));
  EXPECT_EQ(WaitForObject(event, 0), kWaitTimedOut);
  std::vector<uint32_t> results = WaitOnThreads(event, 3, 1000, [](ObjectHandle e) { SetEvent(e); });
  EXPECT_EQ(CountOf(results, 0), 3);
}

TEST(EventTest, AutoResetWakesExactlyOneWaiter) {
  Handle event(CreateEvent(false, false));
  // One set satisfies one waiter; the other two sit out the full timeout, hence a short one.
  std::vector<uint32_t> results = WaitOnThreads(event, 3, 300, [](ObjectHandle e) { SetEvent(e); });
  EXPECT_EQ(CountOf(results, 0), 1);
  EXPECT_EQ(CountOf(results, kWaitTimedOut), 2);
  EXPECT_EQ(WaitForObject(event, 0), kWaitTimedOut);
}

TEST(EventTest, PulseReleasesTheWaitersOfTheMomentAndResets) {
  Handle manual(CreateEvent(true, false));
  // The pulse leaves the event reset, so a thread that was not yet blocked would miss it and time
  // out.
  std::vector<uint32_t> results = WaitOnThreads(manual, 2, 1000, [](ObjectHandle e) { PulseEvent(e); });
  EXPECT_EQ(CountOf(results, 0), 2);
  EXPECT_EQ(WaitForObject(manual, 0), kWaitTimedOut);

  Handle automatic(CreateEvent(false, false));
  results = WaitOnThreads(automatic, 2, 300, [](ObjectHandle e) { PulseEvent(e); });
  EXPECT_EQ(CountOf(results, 0), 1);
  EXPECT_EQ(CountOf(results, kWaitTimedOut), 1);

  // With no one waiting a pulse changes nothing.
  EXPECT_TRUE(PulseEvent(manual));
  EXPECT_EQ(WaitForObject(manual, 0), kWaitTimedOut);
}

TEST(SemaphoreTest, CountsUpToTheMaximum) {
  EXPECT_EQ(CreateSemaphore(3, 2), kNoObject);
  EXPECT_EQ(GetLastError(), kErrorInvalidParameter);
  EXPECT_EQ(CreateSemaphore(-1, 2), kNoObject);
  EXPECT_EQ(CreateSemaphore(0, 0), kNoObject);

  Handle semaphore(CreateSemaphore(1, 3));
  // Starts at a value no count can have, so a write to it shows.
  int32_t previous = -1;
  EXPECT_TRUE(ReleaseSemaphore(semaphore, 1, &previous));
  EXPECT_EQ(previous, 1);
  // Past the maximum: refused, count unchanged at 2.
  EXPECT_FALSE(ReleaseSemaphore(semaphore, 2, &previous));
  EXPECT_EQ(GetLastError(), kErrorTooManyPosts);
  // A refused release does not write the previous count: this is still the 1 from the first call,
  // although the count is now 2.
  EXPECT_EQ(previous, 1);
  EXPECT_TRUE(ReleaseSemaphore(semaphore, 1, &previous));
  EXPECT_EQ(previous, 2);
  EXPECT_FALSE(ReleaseSemaphore(semaphore, 1));
  EXPECT_FALSE(ReleaseSemaphore(semaphore, 0));
  EXPECT_EQ(GetLastError(), kErrorInvalidParameter);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(WaitForObject(semaphore, 0), 0u);
  EXPECT_EQ(WaitForObject(semaphore, 0), kWaitTimedOut);

  std::vector<uint32_t> results =
      WaitOnThreads(semaphore, 3, 300, [](ObjectHandle s) { ReleaseSemaphore(s, 2); });
  EXPECT_EQ(CountOf(results, 0), 2);
  EXPECT_EQ(CountOf(results, kWaitTimedOut), 1);
}

TEST(MutexTest, OnlyTheOwnerReleasesAndEntriesNest) {
  // Creation gives the first entry and the wait below a second, so two releases free the mutex and
  // a third is refused.
  Handle mutex(CreateMutex(true));
  EXPECT_EQ(WaitForObject(mutex, 0), 0u);  // second entry of the owner

  uint32_t otherWait = 0;
  // Starts as the opposite of the expected answer, so the check cannot pass unless the thread
  // wrote it.
  bool otherRelease = true;
  uint32_t otherError = 0;
  std::thread([&] {
    otherRelease = ReleaseMutex(mutex);
    otherError = GetLastError();
    otherWait = WaitForObject(mutex, 20);
  }).join();
  EXPECT_FALSE(otherRelease);
  EXPECT_EQ(otherError, kErrorNotOwner);
  EXPECT_EQ(otherWait, kWaitTimedOut);

  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_FALSE(ReleaseMutex(mutex));
  EXPECT_EQ(GetLastError(), kErrorNotOwner);

  // Free now: another thread takes it, and the owner is that thread.
  std::thread([&] { otherWait = WaitForObject(mutex, 0); otherRelease = ReleaseMutex(mutex); }).join();
  EXPECT_EQ(otherWait, 0u);
  EXPECT_TRUE(otherRelease);
}

TEST(MutexTest, ReleaseHandsTheMutexToAWaiter) {
  Handle mutex(CreateMutex(true));
  std::vector<uint32_t> results = WaitOnThreads(mutex, 1, 1000, [](ObjectHandle m) { ReleaseMutex(m); });
  EXPECT_EQ(results[0], 0u);
}

TEST(MutexTest, AnOwnerThatEndsAbandonsItsMutex) {
  // One mutex owned from creation, one taken by a wait; the thread ends
  // holding both, and a waiter blocked meanwhile is let through.
  Handle created(kNoObject), taken(CreateMutex(false));
  std::thread([&] {
    created.value = CreateMutex(true);
    WaitForObject(taken, 0);
  }).join();
  EXPECT_EQ(WaitForObject(created, 0), kWaitAbandoned);
  EXPECT_TRUE(ReleaseMutex(created));  // the waiter owns it now
  EXPECT_EQ(WaitForObject(created, 0), 0u);  // and it is no longer abandoned
  EXPECT_TRUE(ReleaseMutex(created));

  ObjectHandle both[] = {created, taken};
  // `created` was released and is free, while `taken` is still abandoned by the first thread; one
  // abandoned mutex is enough for this answer. This thread owns both afterwards.
  EXPECT_EQ(WaitForObjects(2, both, true, 0), kWaitAbandoned);

  Handle held(kNoObject);
  std::atomic<bool> owned{false};
  std::thread owner([&] {
    held.value = CreateMutex(true);
    // Set after the handle is stored, so once the loop below sees true, `held` can be read and
    // copied into the array.
    owned = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  });
  while (!owned) std::this_thread::yield();
  ObjectHandle waitFor[] = {taken, held};
  uint32_t result = WaitForObjects(2, waitFor, false, 2000);  // `taken` is ours: index 0
  EXPECT_EQ(result, 0u);
  EXPECT_EQ(WaitForObject(held, 2000), kWaitAbandoned);
  owner.join();
}

TEST(NamedObjectTest, SameNameAnswersTheSameObject) {
  Handle first(CreateMutex(false, u"kp-test-single-instance"));
  ASSERT_NE(first.value, kNoObject);
  EXPECT_EQ(GetLastError(), kErrorSuccess);
  Handle second(CreateMutex(true, u"kp-test-single-instance"));
  ASSERT_NE(second.value, kNoObject);
  EXPECT_EQ(GetLastError(), kErrorAlreadyExists);
  EXPECT_NE(first.value, second.value);
  // The second creation did not take ownership: another thread gets it.
  uint32_t otherWait = 0;
  // Waits through one handle and releases through the other, which works only if both name one
  // mutex.
  std::thread([&] { otherWait = WaitForObject(first, 0); ReleaseMutex(second); }).join();
  EXPECT_EQ(otherWait, 0u);

  Handle event(CreateEvent(true, false, u"kp-test-event"));
  Handle again(CreateEvent(false, true, u"kp-test-event"));
  EXPECT_EQ(GetLastError(), kErrorAlreadyExists);
  SetEvent(again);
  EXPECT_EQ(WaitForObject(event, 0), 0u);

  // The name belongs to an event, so asking for a semaphore under it fails instead of opening it.
  EXPECT_EQ(CreateSemaphore(1, 1, u"kp-test-event"), kNoObject);
  EXPECT_EQ(GetLastError(), kErrorInvalidHandle);
}

TEST(NamedObjectTest, NameIsFreedWithItsLastHandle) {
  ObjectHandle event = CreateEvent(true, true, u"kp-test-transient");
  CloseObject(event);
  Handle fresh(CreateEvent(true, false, u"kp-test-transient"));
  EXPECT_EQ(GetLastError(), kErrorSuccess);
  // The first event was created set; a timeout here shows a new object and not the old one.
  EXPECT_EQ(WaitForObject(fresh, 0), kWaitTimedOut);
}

// The handles are valid but of the wrong kind, and the error is the same as for an unknown handle.
TEST(HandleKindTest, OperationsCheckTheKind) {
  Handle event(CreateEvent(true, false));
  Handle semaphore(CreateSemaphore(0, 1));
  EXPECT_FALSE(ReleaseSemaphore(event, 1));
  EXPECT_EQ(GetLastError(), kErrorInvalidHandle);
  EXPECT_FALSE(SetEvent(semaphore));
  EXPECT_EQ(GetLastError(), kErrorInvalidHandle);
  EXPECT_FALSE(ReleaseMutex(event));
  EXPECT_EQ(GetLastError(), kErrorInvalidHandle);
}

}  // namespace
}  // namespace platform
