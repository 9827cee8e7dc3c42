#include "vm/interpreter/componenttypes/ComponentTypeCalls.h"

#include "common/errors/CXError.h"
#include "vm/interpreter/componenttypes/ComponentTypeClasses.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/elements/ElementCallRecords.h"
#include "vm/interpreter/stack/StackEntry.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/componenttypes/ComponentObjects.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/model/ComponentElementTable.h"
#include "vm/variables/model/IVariable.h"
#include "vm/variables/model/VariableErrors.h"

namespace {

// The class of the component's type the code names; null when none.
CClassDescription* pClassOfCode(CExecContext* pContext, uint32_t nComponent, uint32_t nTypeCode) noexcept {
  CValueType type;
  if (!pContext || !pContext->m_pElementTable ||
      !pContext->m_pElementTable->bParameterType(int32_t(nComponent), nTypeCode, &type))
    return nullptr;
  return pComponentTypeClass(type);
}

}  // namespace

CInstance* pComponentInstanceIn(const CStackEntry& slot) noexcept {
  IVariable* pReferenced = slot.pReferencedObjectOrNull();
  CInstance* pInstance = pReferenced ? pReferenced->pGetObject() : slot.pGetInstance();
  return pComponentTypeObject(pInstance) ? pInstance : nullptr;
}

void* pComponentTypeArgument(CExecContext* pContext, uint32_t nComponent, uint32_t nDescriptor,
                             const CStackEntry& slot, CXError* pError) noexcept {
  static void* const kNoObject = nullptr;
  CInstance* pInstance = pComponentInstanceIn(slot);
  if (!pInstance) return const_cast<void**>(&kNoObject);
  CClassDescription* pClass = pClassOfCode(pContext, nComponent, nDescriptor);
  if (!pClass || pInstance->pDescription() != pClass) {
    SetVmError(pError, kErrNotAssignableType);
    return nullptr;
  }
  return const_cast<void**>(ppComponentTypeObjectWord(pInstance));
}

bool bStoreComponentTypeResult(CStackEntry& slot, CExecContext* pContext, uint32_t nTypeCode, void* pObject,
                               CXError* pError) noexcept {
  slot.SetObject(nullptr);
  if (!pObject) return true;
  const CElementCallRecord* pCall = pContext ? pContext->m_pCurrentElementCall : nullptr;
  CClassDescription* pClass = pCall ? pClassOfCode(pContext, pCall->nComponent, nTypeCode) : nullptr;
  if (!pClass) {
    SetVmError(pError, kErrNotAssignableType);
    return false;
  }
  CInstance* pInstance = pComponentTypeInstanceFor(pClass, pObject, pError);
  if (!pInstance) return false;
  slot.SetObject(pInstance);
  CInstance::Release(pInstance, 0, nullptr, pContext);
  return true;
}
