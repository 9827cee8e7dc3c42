#pragma once
// The program lock: serialises code that must not run on two threads at
// once. A free lock, or one the thread already owns, is taken at once;
// other threads queue first in, first out, and the release hands the lock
// to the first of them, which its run signal wakes. A stop asked of a
// queued thread makes its take fail and hands the lock on.
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>

#include "platform/Synchronization.h"

// One thread as the lock knows it: its system identifier, its run signal
// (an automatic-reset event) and whether a stop was asked of it.
struct SProgramLockWaiter {
  uint32_t nThreadId = 0;
  platform::ObjectHandle hRunSignal = platform::kNoObject;
  const std::atomic<bool>* pStopRequested = nullptr;
  bool bHoldsLock = false;  // touched under the lock's mutex only
};

class CProgramLock {
 public:
  // Waits until the waiter owns the lock; false (nothing taken) when a stop
  // was asked of it meanwhile. The wait is the given one (null: a plain
  // wait on the run signal); it answers true once the signal was set.
  using WaitFn = bool (*)(SProgramLockWaiter& waiter, void* context) noexcept;
  bool bTake(SProgramLockWaiter& waiter, WaitFn wait = nullptr, void* context = nullptr) noexcept;
  // Releases one take; the last one frees the lock and hands it on.
  void Release(SProgramLockWaiter& waiter) noexcept;
  // Gives back every take of a waiter whose thread goes (from any thread):
  // the lock is handed on when its thread still owns it.
  void ReleaseAll(SProgramLockWaiter& waiter) noexcept;
  // Gives back every take of a waiter whose own thread owns the lock, for a
  // wait: answers how many takes to take back after it (0: none held).
  int32_t nLeave(SProgramLockWaiter& waiter) noexcept;
  // Takes the lock again with the takes nLeave gave back; false (nothing
  // taken) as bTake.
  bool bTakeBack(SProgramLockWaiter& waiter, int32_t takes, WaitFn wait = nullptr, void* context = nullptr) noexcept;
  // Whether the waiter's thread owns the lock (a stop during a wait may have
  // left it to another thread).
  bool bHeldBy(const SProgramLockWaiter& waiter) noexcept;
  // Takes a queued waiter out of the queue (a thread being stopped or
  // suspended).
  void Remove(const SProgramLockWaiter& waiter) noexcept;

  uint32_t nOwner() noexcept;
  int32_t nNesting() noexcept;
  size_t nQueued() noexcept;

 private:
  // Under m_lock: the first waiter becomes the owner and is woken.
  void HandOn() noexcept;

  std::mutex m_lock;
  uint32_t m_nOwner = 0;
  int32_t m_nNesting = 0;
  std::deque<SProgramLockWaiter*> m_queue;
};
