/*
 * Routes a value just read by the type code of its place: variants and text objects are settled
 * first, then types with a fixed store, and the general conversion takes what is left.
 */
#include "vm/variables/serialization/ReadValueStore.h"

#include "common/values/CTypedValue.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/variables/serialization/HeldObjects.h"
#include "vm/variables/storage/FixedStores.h"
#include "vm/types/variablemodel/StorageValues.h"

namespace {

bool bStoreTextObject(const CTypedValue& value, uint8_t* pStorage, CXError* pError) {
  CTypedValue text(value);
  const char16_t* pszText = nullptr;
  uint32_t nLength = 0;
  // An answer of 100 or more counts as a failed conversion, so lower ones pass. It runs on a copy
  // because the caller's value is const.
  if (text.nConvert(kTypeString, 0, nullptr) >= 100 || text.nGetTextW(&pszText) != 0 ||
      text.nGetLength(&nLength) != 0) {
    ReportConversionFailure(pError, value.nType(), kTypeSharedData);
    return false;
  }
  return bStoreNewTextObject(pStorage, pszText, nLength, pError);
}

}  // namespace

bool bStoreReadValue(const CTypedValue& value, uint8_t* pStorage, const CValueType& type, CExecContext* pContext,
                     CXError* pError) noexcept {
  switch (type.nCode() & kTypeCompareMask) {
    case kTypeVariant:
      StoreInVariant(pStorage, value);
      return true;
    case kTypeSharedData:
      return bStoreTextObject(value, pStorage, pError);
    default:
      break;
  }
  // The fixed stores report their own conversion failures.
  if (bHasFixedStore(type))
    return !IsFailure(nStoreFixedForm({value.pData(), value.nType(), 0, pContext, pError}, pStorage, type));
  // This conversion is given no error object, so a failure has to be reported here.
  if (IsFailure(nConvertIntoStorage(value.pData(), value.nType(), pStorage, type, 0))) {
    ReportConversionFailure(pError, value.nType(), type.nCode());
    return false;
  }
  return true;
}
