#include "vm/interpreter/events/Stopwatch.h"

#include "platform/Clock.h"

uint64_t CStopwatch::Start(uint32_t clockMode) noexcept {
  if (clockMode == kStopwatchCounter) start = platform::PerformanceCounter();
  else start = (start & 0xFFFFFFFF00000000ull) | platform::TickCount();
  return start;
}

uint64_t CStopwatch::nStop(uint32_t clockMode) noexcept {
  if (elapsed != 0) return elapsed;
  if (clockMode == kStopwatchCounter) {
    const uint64_t now = platform::PerformanceCounter();
    elapsed = now < start ? 0 : now - start;
  } else {
    elapsed = static_cast<uint32_t>(platform::TickCount() - static_cast<uint32_t>(start));
  }
  return elapsed;
}
