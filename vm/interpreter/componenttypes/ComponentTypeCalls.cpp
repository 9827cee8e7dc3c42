/*
 * Carries objects of component types into a component's function and back out as results. Both
 * directions resolve the type code to a class first; arguments then yield the address of an
 * existing object word, while results are wrapped in a new instance that the slot holds. A type
 * may be published and yet have no class, and the argument path treats that case separately.
 */
#include "vm/interpreter/componenttypes/ComponentTypeCalls.h"

#include "common/errors/CXError.h"
#include "vm/interpreter/componenttypes/ComponentNamedMembers.h"
#include "vm/interpreter/componenttypes/ComponentTypeClasses.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/elements/ElementCallRecords.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/componenttypes/ComponentObjects.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/model/ComponentElementTable.h"
#include "vm/types/variablemodel/VariableErrors.h"

CClassDescription* pComponentClassOfCode(CExecContext* pContext, uint32_t nComponent, uint32_t nTypeCode,
                                         bool* pbPublished) noexcept {
  CValueType type;
  const bool bNamed = pContext && pContext->m_pElementTable &&
                      pContext->m_pElementTable->bParameterType(int32_t(nComponent), nTypeCode, &type);
  // Published with a null class is a valid outcome, for instance when the type's record gives no
  // creator; bComponentTypeArgument relies on telling it from a code that names no type.
  if (pbPublished) *pbPublished = bNamed && bIsPublishedComponentType(type);
  // The class keeps the component type for the process; the value type's
  // own count goes.
  CClassDescription* pClass = bNamed ? pComponentTypeClass(type) : nullptr;
  type.Release();
  return pClass;
}

bool bComponentTypeArgument(CExecContext* pContext, uint32_t nComponent, uint32_t nDescriptor,
                            const CStackEntry& slot, void** ppArgument, CXError* pError) noexcept {
  // A writable word of this thread's own, null again for every call.
  static thread_local void* noObject;
  bool bPublished = false;
  CClassDescription* pClass = pComponentClassOfCode(pContext, nComponent, nDescriptor, &bPublished);
  if (!pClass) {
    if (!bPublished) return false;
    // A type without objects of the machine's: the items a component hands
    // out stand for its objects through their bindings.
    IDatabaseItemFace* const* ppBinding = ppItemBindingOfSlot(slot);
    // The callee gets a writable address and may have left a value here in an earlier call, so the
    // word is cleared before each use.
    noObject = nullptr;
    *ppArgument = ppBinding ? static_cast<void*>(const_cast<IDatabaseItemFace**>(ppBinding)) : &noObject;
    return true;
  }
  CInstance* pInstance = pComponentInstanceOfSlot(slot);
  // A slot without a component instance is no error here: the function receives a word that reads
  // null.
  if (!pInstance) {
    noObject = nullptr;
    *ppArgument = &noObject;
  } else if (pInstance->pDescription() == pClass) {
    *ppArgument = const_cast<void**>(ppComponentTypeObjectWord(pInstance));
  } else {
    *ppArgument = nullptr;
    SetVmError(pError, kErrNotAssignableType);
  }
  // True even after a type mismatch, since it only says the parameter was handled here; callers
  // must check *ppArgument for null to see the failure.
  return true;
}

bool bStoreComponentTypeResult(CStackEntry& slot, CExecContext* pContext, uint32_t nTypeCode, void* pObject,
                               CXError* pError) noexcept {
  // Cleared first, so that each early return below leaves the null object in the slot.
  slot.SetObject(nullptr);
  if (!pObject) return true;
  const CElementCallRecord* pCall = pContext ? pContext->m_pCurrentElementCall : nullptr;
  // A property's component wins over the running element call. With m_nPropertyComponent 7 and a
  // call of component 3 the result is 7; with -1 it is 3; with neither it is -1, and the class
  // lookup is skipped.
  const int32_t nComponent = !pContext ? -1
                             : pContext->m_nPropertyComponent >= 0 ? pContext->m_nPropertyComponent
                             : pCall ? int32_t(pCall->nComponent)
                                     : -1;
  CClassDescription* pClass =
      nComponent >= 0 ? pComponentClassOfCode(pContext, uint32_t(nComponent), nTypeCode) : nullptr;
  if (!pClass) {
    SetVmError(pError, kErrNotAssignableType);
    return false;
  }
  // The instance adds its own count to the object, so the count the caller holds is still the
  // caller's to release.
  CInstance* pInstance = pComponentTypeInstanceFor(pClass, pObject, pError);
  if (!pInstance) return false;
  slot.SetObject(pInstance);
  // Drops the count the new instance came with, after the slot has taken its own; releasing
  // earlier could destroy the instance before it is stored.
  CInstance::Release(pInstance, 0, nullptr, pContext);
  return true;
}
