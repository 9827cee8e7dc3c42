// The kind-31 variant variable: the held value's code, stepped in place.
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/variables/storage/StorageTypedValue.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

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
  CHeldTypedValue held(m_pStorage);
  CTypedValue* pValue = held.pEdit();
  int r = pValue->bIsEmpty() ? kResultNotSupported : bUp ? pValue->nIncrement() : pValue->nDecrement();
  if (IsFailure(r)) {
    SetVmError(pError, bUp ? kErrCompoundAdd : kErrCompoundSubtract, 768u);
    return false;
  }
  held.StoreTo(m_pStorage);
  return true;
}

bool COwnCodeVariable::bIncrement(CExecContext* pContext, CXError* pError) noexcept {
  return bStepHeld(true, pContext, pError);
}

bool COwnCodeVariable::bDecrement(CExecContext* pContext, CXError* pError) noexcept {
  return bStepHeld(false, pContext, pError);
}
