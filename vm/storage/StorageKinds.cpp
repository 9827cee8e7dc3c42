#include "vm/storage/StorageKinds.h"

#include <atomic>

namespace {

struct SRegisteredKind {
  std::atomic<uint32_t> nCode{0xffffffff};
  std::atomic<const SStorageKind*> pKind{nullptr};
};
// Registered at start-up by the owners of the composite codes; a small table
// is enough and needs no lock to read.
SRegisteredKind gaKinds[32];

}  // namespace

void RegisterStorageKind(uint16_t nCode, const SStorageKind* pKind) noexcept {
  SRegisteredKind* pFree = nullptr;
  for (SRegisteredKind& k : gaKinds) {
    if (k.nCode.load(std::memory_order_acquire) == nCode) {
      k.pKind.store(pKind, std::memory_order_release);
      return;
    }
    if (!pFree && k.nCode.load(std::memory_order_relaxed) == 0xffffffff) pFree = &k;
  }
  if (!pFree || !pKind) return;
  pFree->pKind.store(pKind, std::memory_order_release);
  pFree->nCode.store(nCode, std::memory_order_release);
}

const SStorageKind* pStorageKind(uint16_t nCode) noexcept {
  for (const SRegisteredKind& k : gaKinds)
    if (k.nCode.load(std::memory_order_acquire) == nCode) return k.pKind.load(std::memory_order_acquire);
  return nullptr;
}
