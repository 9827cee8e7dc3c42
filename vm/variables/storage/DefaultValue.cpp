// The default value of a value type, as a procedure's parameters and locals
// take it: dates and times start at the current date and time.
#include <atomic>

#include "common/values/TypeCodes.h"
#include "vm/types/values/Conversion.h"
#include "vm/variables/storage/StorageValues.h"

namespace {

std::atomic<PFN_DefaultValueClock> gpfnClock{nullptr};

}  // namespace

bool bTakesClockDefault(const CValueType& type) noexcept {
  switch (type.nCode() & kTypeCompareMask) {
    case kTypeDateText: case kTypeTimeText: case kTypeDateTime: case kTypeAnsiDateText: case kTypeAnsiTimeText:
      return true;
    default:
      return false;
  }
}

void SetDefaultValueClock(PFN_DefaultValueClock pfnClock) noexcept {
  gpfnClock.store(pfnClock, std::memory_order_release);
}

bool InitDefault(CExecContext* pContext, const CValueType& type, void* pStorage, CXError* pError) noexcept {
  if (!InitStorageForType(pStorage, type, nullptr, pContext, pError)) return false;
  const PFN_DefaultValueClock pfnClock = gpfnClock.load(std::memory_order_acquire);
  if (!pfnClock || !bTakesClockDefault(type)) return true;
  const SDateTime now = pfnClock();
  return !IsFailure(nConvertIntoStorage(&now, kTypeDateTime, pStorage, type, 0));
}
