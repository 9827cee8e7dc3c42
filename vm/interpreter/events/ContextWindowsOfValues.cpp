// The window of a value, and the operations of the context's table that
// ask for the window of an object or of an element named by the code.
#include "vm/interpreter/events/WindowsOfValues.h"

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/calls/CallsByNameContext.h"
#include "vm/interpreter/elements/ElementLookups.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/members/RunTimeNames.h"
#include "vm/types/classes/Instance.h"
#include "vm/variables/instancevalues/InstanceTypedValue.h"
#include "vm/types/variablemodel/IVariable.h"

namespace {

// The window of the object's value; an object that gives no value has none.
IVariable* pWindowOfObject(CExecContext* pContext, IVariable* pObject, CXError* pError) noexcept {
  CTypedValue value;
  if (!pObject || !pObject->bGetTypedValue(&value, 0, pContext, pError)) return nullptr;
  return pWindowOfValue(pContext, value);
}

}  // namespace

void* pWindowElementOf(IRunTimeNameServices& names, void* pElement) noexcept {
  while (pElement && !bIsWindowLikeKind(names.nElementKind(pElement))) {
    void* pParent = names.pParentElement(pElement);
    pElement = pParent == pElement ? nullptr : pParent;
  }
  return pElement;
}

IVariable* pWindowOfValue(CExecContext* pContext, const CTypedValue& value) noexcept {
  if ((value.nType() & kTypeCompareMask) != kInstanceValueCode) return nullptr;
  CInstance* pInstance = pInstanceFromValue(value);
  IEventElementServices* pElements = pElementServices();
  IRunTimeNameServices* pNames = pRunTimeNameServices();
  if (!pInstance || !pElements || !pNames) return nullptr;
  void* pElement = pElements->pElementOfObject(pInstance, u"", false);
  if (!pElement) return nullptr;
  void* pWindow = pWindowElementOf(*pNames, pElement);
  // A window whose object cannot be made is no window for the caller.
  CXError dropped(VmModuleInfo());
  IVariable* pObject = pWindow ? pNames->pElementObject(pContext, pWindow, &dropped) : nullptr;
  pElements->ReleaseElement(pElement);
  return pObject;
}

IVariable* CExecContext::pWindowOfObjectInterface(IVariable* pObject, CXError* pError) noexcept {
  return pWindowOfObject(this, pObject, pError);
}

IVariable* CExecContext::pWindowOfObjectByName(const char16_t* pszName, CXError* pError) noexcept {
  IVariable* pObject = nullptr;
  const int32_t nFound = nFindObjectByName(this, &pObject, pszName, true);
  if (nFound != kNameLookupFound) {
    if (nFound == kNameLookupFailed && pError && pError != &m_clError) pError->CopyFrom(m_clError);
    return nullptr;
  }
  IVariable* pWindow = pWindowOfObject(this, pObject, pError);
  pObject->Release();
  return pWindow;
}
