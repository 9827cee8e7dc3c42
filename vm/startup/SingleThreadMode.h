#pragma once
// The virtual machine's single-thread mode: set while no language thread
// runs. Counts of the language's objects change with relaxed increments then,
// and with ordered (interlocked) ones while several threads run.
#include <atomic>
#include <cstdint>

extern std::atomic<bool> gbSingleThread;

// Adds delta to the count by the mode's rule; answers the new count.
inline int32_t nChangeCount(std::atomic<int32_t>& count, int32_t delta) noexcept {
  const std::memory_order order =
      gbSingleThread.load(std::memory_order_relaxed) ? std::memory_order_relaxed : std::memory_order_acq_rel;
  return count.fetch_add(delta, order) + delta;
}
