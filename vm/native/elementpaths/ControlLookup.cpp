#include "vm/native/elementpaths/ControlLookup.h"

#include <string_view>

#include "common/errors/CXError.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/members/RunTimeNames.h"
#include "vm/code/conversions/ElementNames.h"
#include "vm/code/conversions/ElementServices.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

std::u16string_view NameOf(const char16_t* pszName) noexcept { return pszName ? pszName : u""; }

}  // namespace

void* pFindControlByName(CExecContext* pContext, const char16_t* pszName, void* pWindow) noexcept {
  if (!pszName || !*pszName) return nullptr;
  IElementServices& services = ElementServices();
  if (void* pFound = services.pFindFromWindow(pContext, pWindow, NameOf(pszName))) return pFound;
  return services.pFindOpenWindow(pContext, NameOf(pszName));
}

void* pFindSubElement(CExecContext* pContext, void* pElement, const char16_t* pszName, bool bRestrict) noexcept {
  IElementServices& services = ElementServices();
  void* pFound = pElement && pszName ? services.pFindChild(pElement, NameOf(pszName)) : nullptr;
  if (!bRestrict) return pFound;
  if (pFound && bIsTopLevelElement(pFound)) return pFound;
  services.Release(pFound);
  return pFindControlByName(pContext, pszName, pElement);
}

IVariable* pControlObject(CExecContext* pContext, void* pElement, CXError* pError) noexcept {
  if (!pElement) return nullptr;
  if (IRunTimeNameServices* pNames = pRunTimeNameServices()) {
    IVariable* pObject = pNames->pElementObject(pContext, pElement, pError);
    if (!pObject && pError && !pError->bIsError())
      SetVmError(pError, kErrNoVariableOfName, ElementServices().pszElementName(pElement));
    return pObject;
  }
  auto* pObject = static_cast<IVariable*>(pElement);
  pObject->AddRef();
  return pObject;
}
