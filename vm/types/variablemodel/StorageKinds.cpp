#include "vm/types/variablemodel/StorageKinds.h"

#include <atomic>

namespace {

// One entry per 16-bit code, so a lookup on every stored-value read is a
// single load; owners register at start-up and readers need no lock.
std::atomic<const SStorageKind*> gaKinds[1u << 16];
std::atomic<uint32_t> gnGeneration{0};

}  // namespace

void RegisterStorageKind(uint16_t nCode, const SStorageKind* pKind) noexcept {
  gaKinds[nCode].store(pKind, std::memory_order_release);
  gnGeneration.fetch_add(1, std::memory_order_acq_rel);
}

const SStorageKind* pStorageKind(uint16_t nCode) noexcept {
  return gaKinds[nCode].load(std::memory_order_acquire);
}

uint32_t nStorageKindsGeneration() noexcept { return gnGeneration.load(std::memory_order_acquire); }
