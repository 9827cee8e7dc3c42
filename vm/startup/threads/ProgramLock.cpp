/*
 * Gives the program lock to one thread at a time, in order of arrival, and lets the owner take it
 * again. A release names the first waiter as owner before signalling it, so no newcomer can get in
 * between. The inner mutex guards owner, nesting and queue, and is never held during a wait. A
 * waiter's own flag is set only once its take succeeds, so for a moment the owner may be a thread
 * that has not yet woken.
 */
#include "vm/startup/threads/ProgramLock.h"

#include <algorithm>
#include <utility>

namespace {

bool bPlainWait(SProgramLockWaiter& waiter, void*) noexcept {
  return platform::WaitForObject(waiter.hRunSignal, platform::kWaitForever) != platform::kWaitFailed;
}

bool bStopAsked(const SProgramLockWaiter& waiter) noexcept {
  return waiter.pStopRequested && waiter.pStopRequested->load();
}

}  // namespace

bool CProgramLock::bTake(SProgramLockWaiter& waiter, WaitFn wait, void* context) noexcept {
  {
    std::lock_guard<std::mutex> held(m_lock);
    if (m_nOwner == 0 || m_nOwner == waiter.nThreadId) {
      // Nesting counts the takes beyond the first: three takes leave 2, and the third release
      // hands the lock on.
      if (m_nOwner != 0) ++m_nNesting;
      m_nOwner = waiter.nThreadId;
      waiter.bHoldsLock = true;
      return true;
    }
    // Asked only after the owner test, so a thread told to stop can still nest a lock it holds.
    if (bStopAsked(waiter)) return false;
    try {
      m_queue.push_back(&waiter);
    } catch (...) {
      return false;  // no memory for the queue
    }
  }
  if (!wait) wait = bPlainWait;
  for (;;) {
    const bool bWoken = wait(waiter, context);
    std::lock_guard<std::mutex> held(m_lock);
    // Ownership decides, not the wait's result: the lock may have been handed over just as the
    // wait failed.
    const bool bOwner = m_nOwner == waiter.nThreadId;
    if (bOwner && !bStopAsked(waiter)) {
      waiter.bHoldsLock = true;
      return true;
    }
    if (bOwner) {
      // The lock was already handed to this stopping thread; without passing it on, those queued
      // behind would wait forever.
      HandOn();
      return false;
    }
    const auto queued = std::find(m_queue.begin(), m_queue.end(), &waiter);
    if (queued == m_queue.end()) return false;  // taken out of the queue
    if (bStopAsked(waiter) || !bWoken) {
      // The queue holds a plain pointer to the waiter, so it must be out before the caller gets
      // control back.
      m_queue.erase(queued);
      return false;
    }
  }
}

void CProgramLock::Release(SProgramLockWaiter& waiter) noexcept {
  std::lock_guard<std::mutex> held(m_lock);
  if (!waiter.bHoldsLock || m_nOwner != waiter.nThreadId) return;
  if (m_nNesting > 0) {
    --m_nNesting;
    return;
  }
  waiter.bHoldsLock = false;
  HandOn();
}

void CProgramLock::ReleaseAll(SProgramLockWaiter& waiter) noexcept {
  std::lock_guard<std::mutex> held(m_lock);
  if (!std::exchange(waiter.bHoldsLock, false) || m_nOwner != waiter.nThreadId) return;
  m_nNesting = 0;
  HandOn();
}

int32_t CProgramLock::nLeave(SProgramLockWaiter& waiter) noexcept {
  std::lock_guard<std::mutex> held(m_lock);
  if (!waiter.bHoldsLock || m_nOwner != waiter.nThreadId) return 0;
  // Nesting 2 gives back 3 takes; bTakeBack(3) takes once and adds 2.
  const int32_t takes = std::exchange(m_nNesting, 0) + 1;
  waiter.bHoldsLock = false;
  HandOn();
  return takes;
}

bool CProgramLock::bTakeBack(SProgramLockWaiter& waiter, int32_t takes, WaitFn wait, void* context) noexcept {
  if (takes <= 0) return true;
  if (!bTake(waiter, wait, context)) return false;
  std::lock_guard<std::mutex> held(m_lock);
  m_nNesting += takes - 1;
  return true;
}

void CProgramLock::HandOn() noexcept {
  if (m_queue.empty()) {
    m_nOwner = 0;
    return;
  }
  SProgramLockWaiter* next = m_queue.front();
  m_queue.pop_front();
  // The owner is set before the event, because the woken thread checks it and would otherwise go
  // back to waiting.
  m_nOwner = next->nThreadId;
  platform::SetEvent(next->hRunSignal);
}

void CProgramLock::Remove(const SProgramLockWaiter& waiter) noexcept {
  std::lock_guard<std::mutex> held(m_lock);
  // No event is set here; the removed waiter's take fails when it next wakes and finds itself
  // absent.
  m_queue.erase(std::remove(m_queue.begin(), m_queue.end(), &waiter), m_queue.end());
}

bool CProgramLock::bHeldBy(const SProgramLockWaiter& waiter) noexcept {
  std::lock_guard<std::mutex> held(m_lock);
  return waiter.bHoldsLock && m_nOwner == waiter.nThreadId;
}

uint32_t CProgramLock::nOwner() noexcept {
  std::lock_guard<std::mutex> held(m_lock);
  return m_nOwner;
}

int32_t CProgramLock::nNesting() noexcept {
  std::lock_guard<std::mutex> held(m_lock);
  return m_nNesting;
}

size_t CProgramLock::nQueued() noexcept {
  std::lock_guard<std::mutex> held(m_lock);
  return m_queue.size();
}
