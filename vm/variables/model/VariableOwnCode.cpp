// The kind-31 variant variable: the held value's code, stepped in place.
#include <cstring>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/variables/storage/StorageTypedValue.h"
#include "vm/variables/model/Variable.h"
#include "vm/variables/model/VariableErrors.h"

uint16_t COwnCodeVariable::nGetTypeCode(CExecContext* pContext) noexcept {
  if (m_nProperty != -1 || !m_pStorage) return CFullVariable::nGetTypeCode(pContext);
  uint8_t nHeld = CHeldTypedValue(m_pStorage).Value().nLowType();
  return nHeld == kTypeEmpty ? uint16_t(kTypeVariant) : nHeld;
}

bool COwnCodeVariable::bStepHeld(bool bUp, CExecContext* pContext, CXError* pError) noexcept {
  if (m_nProperty != -1)
    return bUp ? CFullVariable::bIncrement(pContext, pError) : CFullVariable::bDecrement(pContext, pError);
  // The typed value may sit at an unaligned address: it is stepped in an
  // aligned copy that then goes back whole.
  alignas(CTypedValue) uint8_t bytes[sizeof(CTypedValue)];
  std::memcpy(bytes, m_pStorage, sizeof bytes);
  auto* pValue = reinterpret_cast<CTypedValue*>(bytes);
  int r = pValue->bIsEmpty() ? kResultNotSupported : bUp ? pValue->nIncrement() : pValue->nDecrement();
  if (IsFailure(r)) {
    SetVmError(pError, bUp ? kErrCompoundAdd : kErrCompoundSubtract, 768u);
    return false;
  }
  std::memcpy(m_pStorage, bytes, sizeof bytes);
  return true;
}

bool COwnCodeVariable::bIncrement(CExecContext* pContext, CXError* pError) noexcept {
  return bStepHeld(true, pContext, pError);
}

bool COwnCodeVariable::bDecrement(CExecContext* pContext, CXError* pError) noexcept {
  return bStepHeld(false, pContext, pError);
}
