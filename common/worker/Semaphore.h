#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>

// A counting semaphore with a maximum count, as the worker thread uses it.
class CSemaphore {
 public:
  explicit CSemaphore(uint32_t maximum, uint32_t initial = 0) noexcept : maximum_(maximum), count_(initial) {}
  // Adds to the count; false (nothing added) when it would pass the maximum.
  bool Release(uint32_t count = 1) noexcept;
  // Waits until the count is above 0 and takes one; false after timeoutMs
  // milliseconds (0xFFFFFFFF waits for ever).
  bool Wait(uint32_t timeoutMs = 0xFFFFFFFF) noexcept;

 private:
  std::mutex mutex_;
  std::condition_variable available_;
  const uint32_t maximum_;
  uint32_t count_;
};

// Releases the semaphore by 1 and yields: 0 done, 5 when the count is already
// at its maximum.
uint32_t nReleaseSemaphore(CSemaphore* semaphore) noexcept;
