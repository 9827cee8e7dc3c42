#pragma once
// The signal a stack or queue makes on its first waiting pop. Readers wait
// on it under the container's critical section; a push wakes one waiting
// reader, the end flag wakes them all.
#include <chrono>
#include <condition_variable>
#include <cstdint>

#include "platform/CriticalSection.h"

class CExecContext;

class CSignal {
 public:
  CSignal() = default;
  CSignal(const CSignal&) = delete;
  CSignal& operator=(const CSignal&) = delete;

  void WakeOne() noexcept { m_changed.notify_one(); }
  void WakeAll() noexcept { m_changed.notify_all(); }
  // With the critical section held once by the caller: releases it while
  // waiting, until bReady answers true or nTimeoutMs passed (0xFFFFFFFF: no
  // limit); answers bReady's last answer.
  template <class Ready>
  bool bWait(platform::CriticalSection& lock, uint32_t nTimeoutMs, Ready bReady) noexcept;

 private:
  // The critical section as a lock the condition variable can release.
  struct SLockable {
    platform::CriticalSection& section;
    void lock() noexcept { section.Enter(); }
    void unlock() noexcept { section.Leave(); }
  };
  std::condition_variable_any m_changed;
};

template <class Ready>
bool CSignal::bWait(platform::CriticalSection& lock, uint32_t nTimeoutMs, Ready bReady) noexcept {
  SLockable lockable{lock};
  if (nTimeoutMs == 0xFFFFFFFFu) {
    m_changed.wait(lockable, bReady);
    return true;
  }
  return m_changed.wait_for(lockable, std::chrono::milliseconds(nTimeoutMs), bReady);
}
