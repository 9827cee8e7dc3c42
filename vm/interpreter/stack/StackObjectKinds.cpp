// The registry of slot kinds whose objects belong to other parts of the
// machine. Owners register at library start, some on first use; every
// thread that clears or duplicates a slot reads the registry, so entries
// are published with release stores and read with acquire loads, and only
// writers take the lock. Codes below 256 have a direct entry; the few
// larger codes (dynamic arrays, structures, value objects) sit in a short
// list that only grows.
#include <array>
#include <atomic>
#include <mutex>

#include "vm/types/state/StackEntry.h"

namespace {

constexpr size_t kDirectCodes = 256;
constexpr size_t kMaxOtherCodes = 32;

struct SOtherKind {
  std::atomic<uint16_t> nCode{0};
  std::atomic<const SStackObjectKind*> pKind{nullptr};
};

std::array<std::atomic<const SStackObjectKind*>, kDirectCodes> gaDirectKinds{};
std::array<SOtherKind, kMaxOtherCodes> gaOtherKinds{};
std::atomic<uint32_t> gnOtherKinds{0};
std::mutex gRegisterLock;

}  // namespace

void RegisterStackObjectKind(uint16_t nCode, const SStackObjectKind* pKind) noexcept {
  if (nCode < kDirectCodes) {
    gaDirectKinds[nCode].store(pKind, std::memory_order_release);
    return;
  }
  std::lock_guard<std::mutex> guard(gRegisterLock);
  const uint32_t nCount = gnOtherKinds.load(std::memory_order_relaxed);
  for (uint32_t i = 0; i < nCount; ++i) {
    if (gaOtherKinds[i].nCode.load(std::memory_order_relaxed) == nCode) {
      gaOtherKinds[i].pKind.store(pKind, std::memory_order_release);
      return;
    }
  }
  if (!pKind || nCount == kMaxOtherCodes) return;
  gaOtherKinds[nCount].nCode.store(nCode, std::memory_order_relaxed);
  gaOtherKinds[nCount].pKind.store(pKind, std::memory_order_relaxed);
  gnOtherKinds.store(nCount + 1, std::memory_order_release);
}

const SStackObjectKind* pStackObjectKind(uint16_t nCode) noexcept {
  if (nCode < kDirectCodes) return gaDirectKinds[nCode].load(std::memory_order_acquire);
  const uint32_t nCount = gnOtherKinds.load(std::memory_order_acquire);
  for (uint32_t i = 0; i < nCount; ++i)
    if (gaOtherKinds[i].nCode.load(std::memory_order_relaxed) == nCode)
      return gaOtherKinds[i].pKind.load(std::memory_order_acquire);
  return nullptr;
}
