/*
 * Picks the time source that TimedForward stamps its calls with.
 */
#include "vm/code/memberpaths/TimedForwarding.h"

#include "platform/Clock.h"

uint64_t nTimingClock(uint32_t nTimerMode) noexcept {
  return nTimerMode == 2 ? platform::PerformanceCounter() : platform::TickCount();
}
