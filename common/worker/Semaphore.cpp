/*
 * Keeps a count under a mutex: Release raises it and wakes the waiters, Wait blocks until it can
 * take one.
 */
#include "common/worker/Semaphore.h"

#include <chrono>
#include <thread>

bool CSemaphore::Release(uint32_t count) noexcept {
  {
    std::lock_guard lock(mutex_);
    // Compared by subtraction because count_ + count could wrap: with maximum 5 and count_ 4,
    // adding 2 fails.
    if (count > maximum_ - count_) return false;
    count_ += count;
  }
  available_.notify_all();
  return true;
}

bool CSemaphore::Wait(uint32_t timeoutMs) noexcept {
  std::unique_lock lock(mutex_);
  auto ready = [this] { return count_ > 0; };
  if (timeoutMs == 0xFFFFFFFF)
    available_.wait(lock, ready);
  else if (!available_.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready))
    return false;
  --count_;
  return true;
}

uint32_t nReleaseSemaphore(CSemaphore* semaphore) noexcept {
  if (!semaphore) return 2;
  bool released = semaphore->Release(1);
  std::this_thread::yield();
  return released ? 0 : 5;
}
