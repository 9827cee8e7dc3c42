#include "vm/startup/queries/PreciseClock.h"

namespace {

uint32_t nTimeOfDay(const platform::SystemTime& time) noexcept {
  return ((uint32_t(time.hour) * 60 + time.minute) * 60 + time.second) * 1000 + time.milliseconds;
}

}  // namespace

platform::SystemTime CPreciseClock::LocalTime() noexcept {
  platform::SystemTime time = platform::CurrentLocalTime();
  const uint32_t ticks = platform::TickCount();
  const uint32_t clock = nTimeOfDay(time);
  uint32_t precise;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_ticksSet || !m_timeOfDaySet) {
      m_baseTicks = ticks;
      m_baseTimeOfDay = clock;
      m_ticksSet = m_timeOfDaySet = true;
    }
    const uint32_t elapsedTicks = ticks - m_baseTicks;
    precise = m_baseTimeOfDay + elapsedTicks;
    const int64_t drift = int64_t(elapsedTicks) - (int64_t(clock) - int64_t(m_baseTimeOfDay));
    if (precise >= kDayMilliseconds || drift > kAllowedDrift || drift < -kAllowedDrift) {
      m_baseTicks = ticks;
      m_baseTimeOfDay = clock;
      precise = clock;
    }
  }
  time.milliseconds = uint16_t(precise % 1000);
  time.second = uint16_t(precise / 1000 % 60);
  time.minute = uint16_t(precise / 60000 % 60);
  time.hour = uint16_t(precise / 3600000);
  return time;
}

CPreciseClock& ProcessPreciseClock() noexcept {
  static CPreciseClock clock;
  return clock;
}
