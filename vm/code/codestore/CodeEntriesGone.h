#pragma once
// How many code entries have been destroyed so far, in any store. An
// entry's address kept from before the count last changed may name freed
// memory. Calls through kept addresses read it without the code lock, at
// every run: it is read inline.
#include <atomic>
#include <cstdint>

namespace codestore {
inline std::atomic<uint32_t> gnEntriesGone{0};
}  // namespace codestore

inline uint32_t nCodeEntriesGone() noexcept { return codestore::gnEntriesGone.load(std::memory_order_acquire); }
