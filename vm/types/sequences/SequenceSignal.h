#pragma once
// The signal a stack or queue makes on its first waiting pop. Readers wait
// on it under the container's lock; a push wakes one waiting reader, the end
// flag wakes them all.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class CSignal {
 public:
  CSignal() = default;
  CSignal(const CSignal&) = delete;
  CSignal& operator=(const CSignal&) = delete;

  void WakeOne() noexcept { m_changed.notify_one(); }
  void WakeAll() noexcept { m_changed.notify_all(); }
  // With the lock held by the caller: releases it while waiting, until
  // bReady answers true or nTimeoutMs passed (0xFFFFFFFF: no limit); answers
  // bReady's last answer. The lock is held again on return.
  template <class Ready>
  bool bWait(std::mutex& lock, uint32_t nTimeoutMs, Ready bReady) noexcept;

 private:
  std::condition_variable m_changed;
};

template <class Ready>
bool CSignal::bWait(std::mutex& lock, uint32_t nTimeoutMs, Ready bReady) noexcept {
  std::unique_lock<std::mutex> held(lock, std::adopt_lock);
  bool bOk = true;
  if (nTimeoutMs == 0xFFFFFFFFu) {
    m_changed.wait(held, bReady);
  } else {
    bOk = m_changed.wait_for(held, std::chrono::milliseconds(nTimeoutMs), bReady);
  }
  held.release();  // the caller keeps the lock it came with
  return bOk;
}
