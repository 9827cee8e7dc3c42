/*
 * Checks started threads, the critical section, the interlocked operations and thread priorities.
 * Started threads are followed through their handles: a wait shows the end, the exit code is read
 * after it, and the handle is closed by hand. Threads from std::thread show what also holds for
 * threads this layer did not start, and supply contention. The priority tests park a thread on an
 * event and read its nice value by its system id; they skip where the nice range or the rights of
 * the process do not suit them.
 */
#include "platform/Threads.h"

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <thread>

#include "platform/CriticalSection.h"
#include "platform/Interlocked.h"
#include "platform/LastError.h"
#include "tests/support/ThreadNiceValues.h"

namespace platform {
namespace {

// The pointer itself carries the number, cut to its low 32 bits: 42 comes back as 42 and null as
// 0.
uint32_t ReturnArgument(void* argument) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(argument)); }

// The argument points to the caller's handle variable, which must stay alive until the thread has
// read it. Returning the id lets a test compare the exit code with the id StartThread gave.
uint32_t WaitForEvent(void* argument) {
  WaitForObject(*static_cast<ObjectHandle*>(argument), kWaitForever);
  return CurrentThreadId();
}

TEST(ThreadTest, RunsAndGivesItsExitCode) {
  uint32_t id = 0;
  ObjectHandle thread = StartThread(ReturnArgument, reinterpret_cast<void*>(uintptr_t{42}), &id);
  ASSERT_NE(thread, kNoObject);
  EXPECT_NE(id, 0u);
  EXPECT_NE(id, CurrentThreadId());
  EXPECT_EQ(WaitForObject(thread, 1000), 0u);
  uint32_t exitCode = 0;
  EXPECT_TRUE(GetThreadExitCode(thread, &exitCode));
  EXPECT_EQ(exitCode, 42u);
  EXPECT_EQ(WaitForObject(thread, 0), 0u);  // stays signalled
  EXPECT_TRUE(CloseObject(thread));
  // The number in `thread` is stale after the close and must be refused, even though the thread
  // did end normally.
  EXPECT_FALSE(GetThreadExitCode(thread, &exitCode));
  EXPECT_EQ(GetLastError(), kErrorInvalidHandle);
  EXPECT_EQ(StartThread(nullptr, nullptr), kNoObject);
}

// The stack a thread runs on holds its frames; a started thread's holds at
// least the size every started thread gets, and the usable size agrees.
struct SStackSeen {
  bool known = false;
  bool holdsFrame = false;
  uintptr_t size = 0;
  uint32_t usable = 0;
};

// Must run on the thread being measured, since the bounds are those of the caller. The address of
// a local stands for the current frame and has to lie strictly between the bounds.
void SeeStack(SStackSeen* seen) {
  const int local = 0;
  const uintptr_t at = reinterpret_cast<uintptr_t>(&local);
  StackBounds bounds;
  seen->known = GetThreadStackBounds(&bounds);
  seen->holdsFrame = bounds.low < at && at < bounds.high;
  seen->size = bounds.high - bounds.low;
  seen->usable = nUsableStackBytes();
}

uint32_t SeeStackOfThread(void* argument) {
  SeeStack(static_cast<SStackSeen*>(argument));
  return 0;
}

TEST(ThreadTest, AThreadKnowsTheBoundsOfItsStack) {
  SStackSeen main;
  SeeStack(&main);
  EXPECT_TRUE(main.known);
  EXPECT_TRUE(main.holdsFrame);
  EXPECT_GT(main.usable, 0u);
  // The main thread's usable size may be below that of a started thread, but not above it.
  EXPECT_LE(main.usable, kThreadStackBytes);
  SStackSeen started;
  ObjectHandle thread = StartThread(SeeStackOfThread, &started);
  ASSERT_NE(thread, kNoObject);
  // The thread writes into `started`, so its fields are read only after this wait.
  EXPECT_EQ(WaitForObject(thread, 10000), 0u);
  CloseObject(thread);
  EXPECT_TRUE(started.known);
  EXPECT_TRUE(started.holdsFrame);
  // The whole range may be larger than kThreadStackBytes, while the usable size is exactly that.
  EXPECT_GE(started.size, kThreadStackBytes);
  EXPECT_EQ(started.usable, kThreadStackBytes);
  EXPECT_FALSE(GetThreadStackBounds(nullptr));
}

TEST(ThreadTest, RunningThreadIsStillActiveAndKnowsItsId) {
  ObjectHandle release = CreateEvent(true, false);
  uint32_t id = 0;
  ObjectHandle thread = StartThread(WaitForEvent, &release, &id);
  ASSERT_NE(thread, kNoObject);
  uint32_t exitCode = 0;
  EXPECT_TRUE(GetThreadExitCode(thread, &exitCode));
  // The event is not set yet, so the thread cannot have ended and has no exit code of its own.
  EXPECT_EQ(exitCode, kStillActive);
  EXPECT_EQ(WaitForObject(thread, 10), kWaitTimedOut);
  SetEvent(release);
  // Several waits on one thread at once all see its end.
  ObjectHandle both[] = {thread, thread};
  EXPECT_EQ(WaitForObjects(2, both, false, 1000), 0u);
  EXPECT_TRUE(GetThreadExitCode(thread, &exitCode));
  EXPECT_EQ(exitCode, id);
  CloseObject(thread);
  // Closed last, because the thread waits on this event through a pointer to the local variable.
  CloseObject(release);
}

TEST(ThreadTest, ClosedHandleLeavesTheThreadRunning) {
  // Static because the thread function is a lambda without captures, which is what lets it convert
  // to a function pointer. It is cleared below so that a repeated run starts from false.
  static std::atomic<bool> ran{false};
  ran = false;
  ObjectHandle gate = CreateEvent(true, false);
  ObjectHandle thread = StartThread(
      [](void* argument) -> uint32_t {
        WaitForObject(*static_cast<ObjectHandle*>(argument), 1000);
        ran = true;
        return 0;
      },
      &gate);
  ObjectHandle second = thread;
  CloseObject(thread);
  SetEvent(gate);
  // No handle is left to wait on, so this polls up to 100 times with 10 ms between, about one
  // second.
  for (int i = 0; i < 100 && !ran; ++i) Sleep(10);
  EXPECT_TRUE(ran);
  EXPECT_FALSE(CloseObject(second));
  CloseObject(gate);
}

TEST(ThreadTest, ForeignThreadsHaveDistinctIds) {
  uint32_t mine = CurrentThreadId();
  EXPECT_EQ(CurrentThreadId(), mine);
  uint32_t other = 0;
  std::thread([&] { other = CurrentThreadId(); }).join();
  EXPECT_NE(other, 0u);
  EXPECT_NE(other, mine);
}

TEST(CriticalSectionTest, OwnerReentersOthersCannotEnter) {
  CriticalSection section;
  section.Enter();
  // The owner's attempt succeeds and adds a second entry, so two calls of Leave are needed before
  // another thread gets in.
  EXPECT_TRUE(section.TryEnter());
  bool otherEntered = true;
  std::thread([&] { otherEntered = section.TryEnter(); }).join();
  EXPECT_FALSE(otherEntered);
  section.Leave();
  std::thread([&] { otherEntered = section.TryEnter(); }).join();
  EXPECT_FALSE(otherEntered);  // one entry still held
  section.Leave();
  std::thread([&] {
    otherEntered = section.TryEnter();
    // The entry belongs to this thread, so it has to be given back before the thread ends.
    if (otherEntered) section.Leave();
  }).join();
  EXPECT_TRUE(otherEntered);
}

TEST(CriticalSectionTest, SerialisesThreads) {
  CriticalSection section;
  // A plain int on purpose of the check: without the section, increments from the 4 threads could
  // overwrite each other and the sum would fall short of 4 * 10000.
  int counter = 0;
  std::thread threads[4];
  for (auto& thread : threads) {
    thread = std::thread([&] {
      for (int i = 0; i < 10000; ++i) {
        section.Enter();
        ++counter;
        section.Leave();
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(counter, 40000);
}

// Increment and decrement answer the new value; the exchange operations answer the old one. Adding
// 10 to 5 therefore answers 5 and stores 15.
TEST(InterlockedTest, AnswersAndStoresAsDocumented) {
  int32_t value = 5;
  EXPECT_EQ(InterlockedIncrement(&value), 6);
  EXPECT_EQ(InterlockedDecrement(&value), 5);
  EXPECT_EQ(InterlockedExchangeAdd(&value, 10), 5);
  EXPECT_EQ(value, 15);
  EXPECT_EQ(InterlockedExchange(&value, 3), 15);
  EXPECT_EQ(value, 3);
  // The new value comes before the expected one: 9 would be stored only if the value were 4, but
  // it is 3.
  EXPECT_EQ(InterlockedCompareExchange(&value, 9, 4), 3);  // no match: unchanged
  EXPECT_EQ(value, 3);
  EXPECT_EQ(InterlockedCompareExchange(&value, 9, 3), 3);
  EXPECT_EQ(value, 9);
  value = INT32_MAX;
  EXPECT_EQ(InterlockedIncrement(&value), INT32_MIN);  // wraps like the device
  EXPECT_EQ(InterlockedDecrement(&value), INT32_MAX);
}

TEST(InterlockedTest, CountsFromManyThreads) {
  int32_t value = 0;
  std::thread threads[4];
  for (auto& thread : threads) {
    thread = std::thread([&] {
      // Each round adds 1 + 2 - 1 = 2, so 4 threads with 10000 rounds give 80000; a lost update
      // would change the sum.
      for (int i = 0; i < 10000; ++i) {
        InterlockedIncrement(&value);
        InterlockedExchangeAdd(&value, 2);
        InterlockedDecrement(&value);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(value, 80000);
}

// A thread that tells its system id and waits until it is let go.
struct SNiceTarget {
  // Initialised before the constructor body starts the thread, which waits on it.
  ObjectHandle release = CreateEvent(true, false);
  std::atomic<pid_t> systemId{0};
  ObjectHandle thread = kNoObject;
  static uint32_t Run(void* argument) {
    auto* self = static_cast<SNiceTarget*>(argument);
    // The system's own thread id, by which nThreadNice looks up the nice value. 0 means that the
    // thread has not reported yet.
    self->systemId.store(pid_t(syscall(SYS_gettid)));
    WaitForObject(self->release, kWaitForever);
    return 0;
  }
  // Returns only after the thread has stored its id, so nNice can be called at once. The thread
  // keeps a pointer to this object.
  SNiceTarget() {
    thread = StartThread(Run, this);
    while (systemId.load() == 0) Sleep(1);
  }
  // The thread reads members of this object, so it is released and waited for before the handles
  // are closed and the members go away.
  ~SNiceTarget() {
    SetEvent(release);
    WaitForObject(thread, kWaitForever);
    CloseObject(thread);
    CloseObject(release);
  }
  int nNice() const { return nThreadNice(systemId.load()); }
};

TEST(ThreadPriorityTest, EachPriorityGivesItsNiceValueBesideTheMainThreads) {
  const int base = nMainThreadNice();
  // Linux nice values run from -20 to 19: a base of -10 just reaches -20, and a base of 9 just
  // reaches 19.
  if (base < -10 || base > 9) GTEST_SKIP() << "the table needs ten nice steps either way";
  SNiceTarget target;
  struct SCase {
    int32_t priority;
    int nice;  // beside the main thread's
  } cases[] = {{kThreadPriorityLowest, 10}, {4, 5}, {kThreadPriorityNormal, 0}, {2, -5}, {kThreadPriorityHighest, -10},
               {kThreadPriorityNormal, 0}};
  for (const SCase& row : cases) {
    // Raising a nice value is open to everyone, lowering it is not. With a base of 0 the first row
    // sets 10 and the second asks for 5, so a run without root stops there.
    if (base + row.nice < target.nNice() && geteuid() != 0) GTEST_SKIP() << "lowering a nice value needs privilege";
    ASSERT_TRUE(SetThreadPriority(target.thread, row.priority)) << row.priority << " error " << GetLastError();
    EXPECT_EQ(target.nNice(), base + row.nice) << row.priority;
  }
}

TEST(ThreadPriorityTest, RefusalsLeaveTheThreadAsItWas) {
  SNiceTarget target;
  const int before = target.nNice();
  // Two priorities outside the accepted range, then a handle of the wrong kind and no handle at
  // all. The nice value is compared once, after all four refusals.
  struct SCase {
    ObjectHandle handle;
    int32_t priority;
    uint32_t error;
  } cases[] = {{target.thread, 0, kErrorInvalidParameter},
               {target.thread, 6, kErrorInvalidParameter},
               {target.release, kThreadPriorityNormal, kErrorInvalidHandle},
               {kNoObject, kThreadPriorityNormal, kErrorInvalidHandle}};
  for (const SCase& row : cases) {
    EXPECT_FALSE(SetThreadPriority(row.handle, row.priority)) << row.priority;
    EXPECT_EQ(GetLastError(), row.error) << row.priority;
  }
  EXPECT_EQ(target.nNice(), before);
  ObjectHandle ended = StartThread(ReturnArgument, nullptr);
  ASSERT_EQ(WaitForObject(ended, kWaitForever), 0u);
  // The handle is still open here, so the refusal comes from the thread having ended.
  EXPECT_FALSE(SetThreadPriority(ended, kThreadPriorityLowest));
  EXPECT_EQ(GetLastError(), kErrorInvalidHandle) << "an ended thread's system id may name another";
  CloseObject(ended);
}

TEST(ThreadPriorityTest, LoweringANiceValueWithoutTheRightIsRefused) {
  if (!bNiceLimitRefusesLowering()) GTEST_SKIP() << "a nice limit lets unprivileged threads lower nice values";
  SNiceTarget target;
  ASSERT_TRUE(SetThreadPriority(target.thread, kThreadPriorityLowest));
  const int lowered = target.nNice();
  bool refused = false;
  uint32_t error = 0;
  // The right is dropped on a separate thread that ends straight afterwards, not on the one
  // running the tests. If it cannot be dropped, `refused` stays false and the check after the join
  // fails.
  std::thread unprivileged([&] {
    if (!bDropNiceRight()) return;
    refused = !SetThreadPriority(target.thread, kThreadPriorityNormal);
    error = GetLastError();
  });
  unprivileged.join();
  EXPECT_TRUE(refused);
  EXPECT_EQ(error, kErrorAccessDenied);
  EXPECT_EQ(target.nNice(), lowered);
}

}  // namespace
}  // namespace platform
