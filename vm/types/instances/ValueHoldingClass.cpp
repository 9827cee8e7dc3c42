/*
 * Supplies the default copy and reset for value-holding classes, and the lookup that finds such a
 * class from an instance.
 */
#include "vm/types/instances/ValueHoldingClass.h"

#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"

bool CValueHoldingClass::bCopyInto(CInstance* pTarget, CInstance* pSource, CExecContext* pContext,
                                   CXError* pError) noexcept {
  // Starts out zeroed and is cleared on both outcomes, so a failed read or write does not leave
  // the temporary value behind. The write is skipped when the read fails.
  CStackEntry value{};
  const bool bCopied =
      bReadValue(pSource, &value, pContext, pError) && bWriteValue(pTarget, value, pContext, pError);
  value.Clear(pContext);
  return bCopied;
}

bool CValueHoldingClass::bResetHeld(CInstance* pInstance, CExecContext* pContext, CXError* pError) noexcept {
  return pInstance->CVariableObject::bReset(0, pContext, pError);
}

CValueHoldingClass* pValueHoldingClassOf(const CInstance* pInstance) noexcept {
  CClassDescription* pClass = pInstance ? pInstance->pDescription() : nullptr;
  return pClass ? dynamic_cast<CValueHoldingClass*>(pClass->m_pComponentClass) : nullptr;
}
