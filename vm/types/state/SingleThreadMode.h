#pragma once
// The virtual machine's single-thread mode: set while no language thread
// runs. Counts of the language's objects change with relaxed increments then,
// and with ordered (interlocked) ones while several threads run.
#include <atomic>
#include <cstdint>

extern std::atomic<bool> gbSingleThread;

// Thread records in use besides the main thread's (shared records of
// foreign threads, the language's own threads): from the first one on the
// process runs in multithread mode, and single-thread mode returns with the
// last one's end. The switch is made before the record reaches another
// thread.
void AddThreadRecordInUse() noexcept;
void DropThreadRecordInUse() noexcept;
// The word that components read to know whether the language's threads
// run: non-zero in multithread mode.
const std::atomic<uint32_t>& ThreadsActiveWord() noexcept;

// Adds delta to the count by the mode's rule; answers the new count.
inline int32_t nChangeCount(std::atomic<int32_t>& count, int32_t delta) noexcept {
  const std::memory_order order =
      gbSingleThread.load(std::memory_order_relaxed) ? std::memory_order_relaxed : std::memory_order_acq_rel;
  return count.fetch_add(delta, order) + delta;
}

// Adds delta to a count that no other thread changes meanwhile (its owner
// holds a lock around every change, or the only reference): a plain read
// and write, where an interlocked add would cost more. Answers the new
// count; readers load it as any atomic.
inline int32_t nChangeUncontendedCount(std::atomic<int32_t>& count, int32_t delta) noexcept {
  const int32_t changed = count.load(std::memory_order_relaxed) + delta;
  count.store(changed, std::memory_order_relaxed);
  return changed;
}
