#include "vm/native/elementpaths/SubElementScopes.h"

#include "vm/Source/ExecContext.h"
#include "vm/Source/RunTimeNames.h"
#include "vm/code/conversions/ElementServices.h"
#include "vm/native/elementpaths/ControlLookup.h"
#include "vm/variables/model/VariableErrors.h"

bool EnterSubElement(CExecContext* pContext, const char16_t* pszName, uint32_t nFlags) noexcept {
  if (nFlags & kEnterFromCodeScope) pContext->m_pCurrentElement = pContext->m_pOwnerElement;
  void* pScope = pContext->m_pCurrentElement;
  if (!pszName) {
    IRunTimeNameServices* pNames = pRunTimeNameServices();
    void* pParent = pScope && pNames ? pNames->pParentElement(pScope) : nullptr;
    if (pParent) pContext->m_pCurrentElement = pParent;
    return true;
  }
  IElementServices& services = ElementServices();
  void* pFound = pFindSubElement(pContext, pScope, pszName, false);
  if (!pFound) {
    SetVmError(&pContext->m_clError, kErrNoSubElementScope, pScope ? services.pszElementName(pScope) : u"", pszName);
    return false;
  }
  // The sub-element lives as long as the element that holds it: the
  // context keeps it as it keeps its other elements, without a reference.
  pContext->m_pCurrentElement = pFound;
  services.Release(pFound);
  return true;
}
