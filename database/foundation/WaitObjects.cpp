#include "database/foundation/WaitObjects.h"

#include <algorithm>
#include <chrono>

CWaitSchedule::CWaitSchedule(uint32_t start, uint32_t ceiling, uint32_t waitsBeforeGrowing, uint32_t divisor) noexcept
    : m_current(start),
      m_ceiling(std::max(start, ceiling)),
      m_waitsBeforeGrowing(waitsBeforeGrowing),
      m_step(std::max<uint32_t>(1, divisor ? (std::max(start, ceiling) - start) / divisor : 0)) {}

uint32_t CWaitSchedule::nNextWait() noexcept {
  if (m_rounds < m_waitsBeforeGrowing) {
    ++m_rounds;
    return m_current;
  }
  ++m_rounds;
  m_current = uint32_t(std::min<uint64_t>(uint64_t(m_current) + m_step, m_ceiling));
  return m_current;
}

void InitBackoff(CWaitSchedule* schedule, uint32_t start, uint32_t maximum, uint32_t polls, uint32_t steps) noexcept {
  if (schedule) *schedule = CWaitSchedule(start, maximum, polls, steps);
}

void CWaitSemaphore::Signal() noexcept {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    ++m_count;
  }
  m_changed.notify_one();
}

uint32_t CWaitSemaphore::nWait(uint32_t timeout) noexcept {
  std::unique_lock<std::mutex> lock(m_lock);
  const auto ready = [this] { return m_count > 0; };
  if (timeout == kWaitForever)
    m_changed.wait(lock, ready);
  else if (!m_changed.wait_for(lock, std::chrono::milliseconds(timeout), ready))
    return kWaitTimedOut;
  --m_count;
  return kWaitSignalled;
}

uint32_t nWaitForObject(CWaitSemaphore* object) noexcept {
  return object ? object->nWait(kWaitForever) : kWaitFailed;
}

CWaitSemaphore* CWaitPool::pTake() {
  std::lock_guard<std::mutex> guard(m_lock);
  CWaitSemaphore* object = nullptr;
  if (!m_free.empty()) {
    object = m_free.back();
    m_free.pop_back();
  } else {
    m_all.push_back(std::make_unique<CWaitSemaphore>());
    object = m_all.back().get();
    m_free.reserve(m_all.size());  // giving back never allocates
  }
  ++m_users;
  return object;
}

bool CWaitPool::bRelease(CWaitSemaphore* object) noexcept {
  std::lock_guard<std::mutex> guard(m_lock);
  const bool known = std::any_of(m_all.begin(), m_all.end(), [&](const auto& held) { return held.get() == object; });
  if (known && std::find(m_free.begin(), m_free.end(), object) == m_free.end()) {
    m_free.push_back(object);
    if (m_users) --m_users;
  }
  return m_users != 0;
}

uint32_t CWaitPool::nUsers() const noexcept {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_users;
}

uint32_t CWaitPool::nFree() const noexcept {
  std::lock_guard<std::mutex> guard(m_lock);
  return uint32_t(m_free.size());
}
