/*
 * Decides whether two object handles are equal. Identity and null are settled first, without
 * calling anything; what remains goes to the function installed for the kind, found through one
 * slot per kind.
 */
#include "vm/types/values/ObjectEquality.h"

#include <atomic>
#include <utility>

#include "common/values/TypeCodes.h"

namespace {

// The release store and acquire load let one thread install a function while others compare.
std::atomic<ObjectEqualityFn> gaEqualities[4];

std::atomic<ObjectEqualityFn>* pSlot(uint16_t nCode) noexcept {
  switch (nCode & kTypeCompareMask) {
    case kTypeElementRef: return &gaEqualities[0];
    case kTypeTypeValue: return &gaEqualities[1];
    case kTypeEnumeration: return &gaEqualities[2];
    case kTypeCombination: return &gaEqualities[3];
    default: return nullptr;
  }
}

// Enumeration and combination values without a value are the same value.
bool bNullIsAValue(uint16_t nCode) noexcept {
  const uint16_t nBase = nCode & kTypeCompareMask;
  return nBase == kTypeEnumeration || nBase == kTypeCombination;
}

}  // namespace

void SetObjectEquality(uint16_t nCode, ObjectEqualityFn pfnEqual) noexcept {
  if (std::atomic<ObjectEqualityFn>* pEntry = pSlot(nCode)) pEntry->store(pfnEqual, std::memory_order_release);
}

int32_t nObjectsEqual(uint16_t nCode, const void* pLeft, const void* pRight) noexcept {
  // With equal pointers the answer hangs on null alone: two null element references differ, two
  // null enumeration values are equal.
  if (pLeft == pRight) return pLeft || bNullIsAValue(nCode) ? kObjectsEqual : kObjectsDifferent;
  if (!pLeft) {
    if (!bNullIsAValue(nCode)) return kObjectsDifferent;
    std::swap(pLeft, pRight);  // the kind's operation always gets an object first
  }
  std::atomic<ObjectEqualityFn>* pEntry = pSlot(nCode);
  // Loaded once into a local, so a removal by another thread cannot slip in between the test and
  // the call.
  ObjectEqualityFn pfnEqual = pEntry ? pEntry->load(std::memory_order_acquire) : nullptr;
  return pfnEqual ? pfnEqual(pLeft, pRight) : kObjectsDifferent;
}
