#pragma once
#include <atomic>
#include <thread>

#include "vm/types/sequences/ThreadCheckerHints.h"

// A lock for a few instructions of list work: taking it free is one atomic
// exchange and leaving it a plain store, far cheaper than a system mutex.
// A waiting thread yields its time slice while the lock is held. The thread
// checker is told of the hand-over, which it cannot see in the atomic.
class CSpinLock {
 public:
  void lock() noexcept {
    while (m_bHeld.exchange(true, std::memory_order_acquire))
      while (m_bHeld.load(std::memory_order_relaxed)) std::this_thread::yield();
    KP_HAPPENS_AFTER(&m_bHeld);
  }
  void unlock() noexcept {
    KP_HAPPENS_BEFORE(&m_bHeld);
    m_bHeld.store(false, std::memory_order_release);
  }

 private:
  std::atomic<bool> m_bHeld{false};
};
