// Two conversions of operands of the language functions: a slot read as a
// byte buffer, and the value a value object holds converted in place.
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/values/ConversionFailure.h"
#include "vm/types/variablemodel/IVariable.h"

namespace {

// Places of the conversions in the type errors they report.
enum : int32_t {
  kConversionPlaceBuffer = 7,
  kConversionPlaceHeldValue = 71,
};
constexpr uint16_t kBufferCode = 28;

}  // namespace

bool CExecContext::bTopAsBuffer(CRefString* pOut, CXError* pError) noexcept {
  if (nStackDepth() < 2) return false;
  CStackEntry& slot = m_pStackTop[-2];
  if (IVariable* pObject = slot.pValueObjectOrNull()) return pObject->bGetTyped28(pOut);
  CTypedValue value;
  if (!slot.bToTypedValue(&value, 0, this, pError)) return false;
  const void* pBytes = nullptr;
  uint32_t nBytes = 0;
  if (value.nConvert(kBufferCode, 0, nullptr) != 0 || value.nGetContentPtr(&pBytes) != 0 ||
      value.nGetContentSize(&nBytes) != 0 || pOut->nAssignBytes(pBytes, int32_t(nBytes)) != 0) {
    CConversionFailure failure;
    failure.InitFromEntryAndCode(slot, kBufferCode);
    failure.Report(pError, kConversionPlaceBuffer);
    return false;
  }
  return true;
}

bool CExecContext::bConvertHeldValue(uint16_t nCode, CXError* pError) noexcept {
  if (nStackDepth() < 3) return true;
  // Only a variant (one whole typed value) changes its type in place.
  IVariable* pObject = m_pStackTop[-3].pValueObjectOrNull();
  const CValueType* pDeclared = pObject ? pObject->pGetValueTypeRecord() : nullptr;
  if (!pDeclared || (pDeclared->nCode() & kTypeCompareMask) != kTypeVariant) return true;
  CTypedValue value;
  if (!pObject->bGetTypedValue(&value, 0, this, pError)) return false;
  if (value.nConvert(nCode, 0, nullptr) != 0) {
    CConversionFailure failure;
    failure.InitFromCodes(value.nType(), nCode);
    failure.Report(pError, kConversionPlaceHeldValue);
    if (pError) pError->nLevel = kErrorLevelWarning;
    return false;
  }
  return pObject->bSetTypedValue(value, this, pError);
}
