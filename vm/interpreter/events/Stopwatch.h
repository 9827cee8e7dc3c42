#pragma once
// The stopwatch of one operation sent along a context's action chain: read
// from the performance counter or from the millisecond tick count, as the
// machine's clock is chosen at library start.
#include <cstdint>

// Clock modes: the millisecond tick count, or the performance counter.
enum : uint32_t { kStopwatchTicks = 1, kStopwatchCounter = 2 };

// Stopped once: the first stop wins.
struct CStopwatch {
  uint64_t start = 0;
  uint64_t elapsed = 0;

  uint64_t Start(uint32_t clockMode) noexcept;
  // Elapsed counter units or milliseconds; a counter below the start gives 0.
  uint64_t nStop(uint32_t clockMode) noexcept;
};
