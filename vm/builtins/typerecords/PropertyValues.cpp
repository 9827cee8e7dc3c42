#include "vm/builtins/typerecords/PropertyValues.h"

#include <cstring>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/Source/SlotValues.h"
#include "vm/Source/StackEntry.h"

bool bReadInt32(const CStackEntry& value, int32_t* pnOut, CXError* pError) noexcept {
  return bConvertToInt32(value, pnOut, kInt32AcceptWide, pError);
}

bool bReadText(const CStackEntry& value, CRefString* pOut, CXError* pError) noexcept {
  return bGetString(value, pOut, 0, nullptr, pError);
}

bool bReadTypedValue(const CStackEntry& value, CTypedValue* pOut, CXError* pError) noexcept {
  CStackEntry copy{};
  copy.Assign(value);
  return bConvertToTypedValue(&copy, pOut, 0, nullptr, pError);
}

bool bReadReal(const CStackEntry& value, double* pdOut, CXError* pError) noexcept {
  CTypedValue typed;
  if (!bReadTypedValue(value, &typed, pError) || IsFailure(typed.nConvert(kTypeReal64, 0, nullptr))) return false;
  std::memcpy(pdOut, typed.pData(), sizeof *pdOut);
  return true;
}

void StoreReal(CStackEntry* pValue, double d) noexcept { pValue->SetRaw(kTypeReal64, &d, sizeof d, 0); }
