#include "vm/builtins/typerecords/PropertyValues.h"

#include <cstring>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/types/state/StackEntry.h"

bool bReadInt32(const CStackEntry& value, int32_t* pnOut, CXError* pError) noexcept {
  return bConvertToInt32(value, pnOut, kInt32AcceptWide, pError);
}

bool bReadText(const CStackEntry& value, CRefString* pOut, CXError* pError) noexcept {
  return bGetString(value, pOut, 0, nullptr, pError);
}

bool bReadTypedValue(const CStackEntry& value, CTypedValue* pOut, CXError* pError) noexcept {
  CStackEntry copy{};
  copy.Assign(value);
  const bool bDone = bConvertToTypedValue(&copy, pOut, 0, nullptr, pError);
  copy.m_type.Release();  // the reference Assign took on the value's type
  return bDone;
}

namespace {

// The value converted to a code whose raw form is read into *pOut.
template <class T>
bool bReadAs(const CStackEntry& value, uint16_t nCode, T* pOut, CXError* pError) noexcept {
  CTypedValue typed;
  if (!bReadTypedValue(value, &typed, pError) || IsFailure(typed.nConvert(nCode, 0, nullptr))) return false;
  std::memcpy(pOut, typed.pData(), sizeof *pOut);
  return true;
}

}  // namespace

bool bReadInt64(const CStackEntry& value, int64_t* pnOut, CXError* pError) noexcept {
  return bReadAs(value, kTypeInt64, pnOut, pError);
}

bool bReadReal(const CStackEntry& value, double* pdOut, CXError* pError) noexcept {
  return bReadAs(value, kTypeReal64, pdOut, pError);
}

void StoreReal(CStackEntry* pValue, double d) noexcept { pValue->SetRaw(kTypeReal64, &d, sizeof d, 0); }
