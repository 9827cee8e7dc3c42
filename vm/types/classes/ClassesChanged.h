#pragma once
// A count that moves whenever a class looked up by name may be found
// otherwise: a description made, read anew, emptied or destroyed, a class
// table or a catalogue changed. A class kept beside the count's value is
// still the answer while the count stands still. It is read at every
// instance made by name: it is read inline.
#include <atomic>
#include <cstdint>

namespace classes {
inline std::atomic<uint32_t> gnChanges{0};
}  // namespace classes

inline uint32_t nClassesChanged() noexcept { return classes::gnChanges.load(std::memory_order_acquire); }

// Moves the count and answers its new value (the first is 1).
inline uint32_t nNoteClassesChanged() noexcept {
  return classes::gnChanges.fetch_add(1, std::memory_order_acq_rel) + 1;
}
