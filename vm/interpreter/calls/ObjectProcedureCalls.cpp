// A procedure named at run time called on an object: a window or control
// runs the procedure of its own code in its execution context; any other
// object has the method of the name called on the object it designates.
#include <string>

#include "vm/interpreter/calls/CallsByNameContext.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/calls/LateBoundCalls.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

int32_t CallMethodOfObject(CExecContext* p, IVariable* pObject, const char16_t* pszName, bool bWithResult,
                           uint32_t nCallFlags) noexcept {
  SObjectHolder pending{};
  if (!pObject->bToCurrentObject(&pending, p, &p->m_clError)) return 0;
  const uint32_t nFlags = bWithResult ? nCallFlags | kCallWithResultBit : nCallFlags & ~uint32_t(kCallWithResultBit);
  const int32_t nDone = bCallMethodByNameLate(p, &pending, pszName, nFlags) ? 1 : 0;
  ReleaseObjectHolder(pending, p);
  return nDone;
}

int32_t CallElementProcedure(CExecContext* p, IEventElementServices& services, void* pElement,
                             const char16_t* pszName, bool bWithResult, uint32_t nCallFlags) noexcept {
  const std::u16string fullName = services.ElementFullName(pElement);
  const std::u16string longName = services.ElementLongFullName(pElement);
  CExecContext* pContext = services.pElementContext(pElement, 0);
  if (!pContext) {
    SetVmError(&p->m_clError, kErrNoElementContext, fullName.c_str(), pszName);
    return 0;
  }
  // The procedure is one of the element's own, in its context's project.
  CCodeStore* pSavedScope = p->m_pResolveScope;
  p->m_pResolveScope = pContext->m_pCodeStore;
  CCodeEntry* pProcedure = nullptr;
  bool bFound = p->bFindProcedure(pszName, fullName, &pProcedure);
  if (!bFound && !longName.empty() && longName != fullName) bFound = p->bFindProcedure(pszName, longName, &pProcedure);
  p->m_pResolveScope = pSavedScope;
  pContext->Release();
  return bFound ? p->CallInWindowContext(pElement, pProcedure, true, bWithResult, nCallFlags) : 0;
}

}  // namespace

int32_t CExecContext::CallObjectProcedure(IVariable* pObject, const char16_t* pszName, bool bWithResult,
                                          uint32_t nCallFlags) noexcept {
  if (!pObject) {
    SetVmError(&m_clError, kErrProcedureNotFound, pszName);
    return 0;
  }
  IEventElementServices* pServices = pElementServices();
  void* pElement = pServices ? pServices->pElementOfObject(pObject, pszName, bWithResult) : nullptr;
  if (!pElement) return CallMethodOfObject(this, pObject, pszName, bWithResult, nCallFlags);
  const int32_t nDone = CallElementProcedure(this, *pServices, pElement, pszName, bWithResult, nCallFlags);
  pServices->ReleaseElement(pElement);
  return nDone;
}
