#pragma once
// The engine's waiting: CWaitSchedule gives the sleep times of a polling
// loop (a start value for a number of polls, then growing by a step up to
// a ceiling); CWaitSemaphore is a counted wait object with time-outs;
// CWaitPool lends such objects from a free list and counts its users.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class CWaitSchedule {
 public:
  // step = (ceiling - start) / divisor, at least 1.
  CWaitSchedule(uint32_t start, uint32_t ceiling, uint32_t waitsBeforeGrowing, uint32_t divisor) noexcept;
  // The next wait in milliseconds.
  uint32_t nNextWait() noexcept;
  uint32_t nStep() const noexcept { return m_step; }
  uint32_t nRounds() const noexcept { return m_rounds; }

 private:
  uint32_t m_current;
  uint32_t m_ceiling;
  uint32_t m_waitsBeforeGrowing;
  uint32_t m_step;
  uint32_t m_rounds = 0;
};

using CBackoffWait = CWaitSchedule;
// Sets the schedule anew (start, maximum, polls before growing, steps).
void InitBackoff(CWaitSchedule* schedule, uint32_t start, uint32_t maximum, uint32_t polls, uint32_t steps) noexcept;

// Answers of nWaitForObject.
enum : uint32_t { kWaitSignalled = 0, kWaitTimedOut = 1, kWaitFailed = 2 };
inline constexpr uint32_t kWaitForever = 0xFFFFFFFF;

class CWaitSemaphore {
 public:
  void Signal() noexcept;
  // Takes one signal within the time-out (milliseconds).
  uint32_t nWait(uint32_t timeout) noexcept;

 private:
  std::mutex m_lock;
  std::condition_variable m_changed;
  uint32_t m_count = 0;
};

// Waits without time-out; null fails.
uint32_t nWaitForObject(CWaitSemaphore* object) noexcept;

class CWaitPool {
 public:
  // A free wait object, or a new one; one more user.
  CWaitSemaphore* pTake();
  // Gives the object back; answers whether users remain.
  bool bRelease(CWaitSemaphore* object) noexcept;
  uint32_t nUsers() const noexcept;
  uint32_t nFree() const noexcept;

 private:
  mutable std::mutex m_lock;
  std::vector<std::unique_ptr<CWaitSemaphore>> m_all;
  std::vector<CWaitSemaphore*> m_free;
  uint32_t m_users = 0;
};
