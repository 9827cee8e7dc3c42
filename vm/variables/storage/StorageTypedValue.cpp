#include "vm/variables/storage/StorageTypedValue.h"

#include "common/values/TypeCodes.h"
#include "vm/types/variablemodel/StorageValues.h"

namespace {

// Typed-value code of what bReadStorageValue produced.
uint16_t nTypedValueCode(uint16_t nCode) {
  switch (nCode) {
    case 20: return kTypeString;
    case 134: return kTypeAnsiString;
    default: return nCode;
  }
}

}  // namespace

int ConvertStorageToTypedValue(const void* pStorage, const CValueType& type, CTypedValue* pOut) noexcept {
  if ((type.nCode() & kTypeCompareMask) == kTypeVariant) {
    pOut->Assign(CHeldTypedValue(pStorage).Value());
    return kResultOk;
  }
  SValueData data;
  uint16_t nCode = 0;
  bool bOwned = false;
  if (!bReadStorageValue(pStorage, type, &data, &nCode, &bOwned))
    return bOwned ? kResultNoMemory : kResultNotSupported;
  // The typed value takes over the reference the read made.
  pOut->AttachRaw(nTypedValueCode(nCode), data.bytes);
  return kResultOk;
}
