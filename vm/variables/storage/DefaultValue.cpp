// The default value of a value type, as a procedure's parameters and locals
// take it: dates and times start at the current date and time, the
// database description codes with a new description object, enumerations
// with their set's default value.
#include <atomic>

#include "common/errors/CXError.h"
#include "common/values/TypeCodes.h"
#include "vm/types/values/Conversion.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/model/DataSourceProperties.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/variables/serialization/ValueSetServices.h"
#include "vm/variables/storage/DescriptionObjects.h"
#include "vm/types/variablemodel/StorageValues.h"

namespace {

std::atomic<PFN_DefaultValueClock> gpfnClock{nullptr};
std::atomic<PFN_DescriptionObjectMaker> gpfnDescriptionMaker{nullptr};

// The description object a value of codes 53-55 starts with; without one
// the storage is left as it was.
bool bInitDescriptionObject(uint16_t nCode, void* pStorage, CXError* pError) noexcept {
  const PFN_DescriptionObjectMaker pfnMaker = gpfnDescriptionMaker.load(std::memory_order_acquire);
  IPropertyObject* pObject = pfnMaker ? pfnMaker(nCode, pError) : nullptr;
  if (!pObject) {
    if (pError && !pError->bIsError()) SetVmError(pError, kErrNoDescription, u"");
    return false;
  }
  StoreStorage(pStorage, pObject);
  return true;
}

// 135 starts with the default value of the type's set when the set names
// one, else null. Without a set nothing is asked; the storage is still made
// null, since frame storage is reused and an unwritten word would be read as
// a value.
bool bInitEnumerationDefault(const CValueType& type, void* pStorage) noexcept {
  StoreStorage<void*>(pStorage, nullptr);
  const SValueSetServices* pServices = pValueSetServices();
  if (type.pObject() && pServices && pServices->bAssignDefault &&
      !pServices->bAssignDefault(static_cast<uint8_t*>(pStorage), type))
    StoreStorage<void*>(pStorage, nullptr);
  return true;
}

}  // namespace

void SetDescriptionObjectMaker(PFN_DescriptionObjectMaker pfnMaker) noexcept {
  gpfnDescriptionMaker.store(pfnMaker, std::memory_order_release);
}

bool bTakesDescriptionObject(uint16_t nCode) noexcept {
  return nCode >= kCodePropertyObjectFirst && nCode <= kCodePropertyObjectLast;
}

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

bool bInitDefaultValue(CExecContext* pContext, const CValueType& type, void* pStorage, CXError* pError) noexcept {
  const uint16_t nCode = type.nCode() & kTypeCompareMask;
  if (bTakesDescriptionObject(nCode)) return bInitDescriptionObject(nCode, pStorage, pError);
  if (nCode == kTypeEnumeration) return bInitEnumerationDefault(type, pStorage);
  if (!InitStorageForType(pStorage, type, nullptr, pContext, pError)) return false;
  const PFN_DefaultValueClock pfnClock = gpfnClock.load(std::memory_order_acquire);
  if (!pfnClock || !bTakesClockDefault(type)) return true;
  const SDateTime now = pfnClock();
  return !IsFailure(nConvertIntoStorage(&now, kTypeDateTime, pStorage, type, 0));
}
