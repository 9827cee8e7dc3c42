#pragma once
// The machine's precise local time: the time of day of the first reading
// carried forward by the millisecond tick count, so that readings a few
// milliseconds apart differ by those milliseconds even when the system
// clock moves in whole seconds. A reading past one day, or one whose ticks
// and clock disagree by more than two seconds (the clock was set), starts
// again from the clock. The bases are shared by every thread and kept
// under a lock.
#include <cstdint>
#include <mutex>

#include "platform/Clock.h"

class CPreciseClock {
 public:
  static constexpr uint32_t kDayMilliseconds = 86400000;
  static constexpr int64_t kAllowedDrift = 2000;

  // The local time with its hours, minutes, seconds and milliseconds
  // replaced by the precise time of day; the date stays.
  platform::SystemTime LocalTime() noexcept;

 private:
  std::mutex m_lock;
  uint32_t m_baseTicks = 0;
  uint32_t m_baseTimeOfDay = 0;
  bool m_ticksSet = false;
  bool m_timeOfDaySet = false;
};

// The process's one precise clock (numbered query 9).
CPreciseClock& ProcessPreciseClock() noexcept;
