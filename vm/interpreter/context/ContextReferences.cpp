// The context's lookups behind the reference instructions: the context of
// a window and its globals, indirections and variables found by name.
#include "common/strings/CRefString.h"
#include "common/strings/TextOrEmpty.h"
#include "vm/interpreter/calls/CallsByNameContext.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/members/NameResolution.h"
#include "vm/interpreter/errors/ReferenceErrors.h"
#include "vm/interpreter/members/RunTimeNames.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// A variable asked by name: the variable search, with its own options.
constexpr uint32_t kFindVariable = kSearchVariables | kSearchVariableOnly;

CVariable* pGlobalOfHolder(CGlobalsOwner& holder, uint32_t nIndex, const char16_t* pszName) noexcept {
  if (holder.nState != 2) return nullptr;
  if (!pszName) return holder.frame.pAt(nIndex);
  try {
    return holder.frame.pFind(pszName);
  } catch (...) {
    // No memory for the folded name.
    return nullptr;
  }
}

}  // namespace

// The window's context comes from the part that owns the windows; without
// it no window has one. The window comes from the running code's stack, so
// nothing else is asked of it: the error does not name it.
CExecContext* CExecContext::pContextOfWindow(void* pWindow) noexcept {
  IEventElementServices* pElements = pElementServices();
  CExecContext* pWindowContext = pElements && pWindow ? pElements->pElementContext(pWindow, 0) : nullptr;
  if (!pWindowContext) {
    SetVmError(&m_clError, kErrNoWindowContext, u"");
    m_clError.AddText(u"Impossible de retrouver le contexte VM de la fenetre");
  }
  return pWindowContext;
}

CVariable* CExecContext::pWindowGlobalOf(void* pWindow, uint32_t nIndex, const char16_t* pszName) noexcept {
  CExecContext* pWindowContext = pContextOfWindow(pWindow);
  if (!pWindowContext) return nullptr;
  CVariable* pVariable = pGlobalOfHolder(*pWindowContext->m_pDefaultInstance, nIndex, pszName);
  if (pVariable) pVariable->AddRef();
  pWindowContext->Release();
  if (!pVariable) {
    SetVmError(&m_clError, kErrWindowVariableNotFound, pszName ? pszName : u"");
    m_clError.AddText(u"Variable globale de fenetre introuvable");
  }
  return pVariable;
}

bool CExecContext::bResolveIndirection(CStackEntry* pOut) noexcept {
  IVariable* pObject = pResolveIndirection();
  if (!pObject) return false;
  // The slot takes the resolver's reference.
  pOut->SetRaw(kSlotVariableRef, &pObject, sizeof pObject, 1);
  return true;
}

int CExecContext::nVariableRefByName(const CRefString& name, CStackEntry* pOut) noexcept {
  IVariable* pVariable = nullptr;
  bool bResolved = false;
  try {
    bResolved = bResolveAny(pszOrEmpty(name.pszGet()), &pVariable, kFindVariable);
  } catch (...) {
    SetVmError(&m_clError, kErrNameNotResolved, pszOrEmpty(name.pszGet()));
  }
  if (!bResolved) return kNameLookupFailed;
  if (!pVariable) return kNameLookupAbsent;
  // The slot takes the resolver's reference.
  pOut->SetRaw(kSlotVariableRef, &pVariable, sizeof pVariable, 1);
  return kNameLookupFound;
}

CVariable* CExecContext::pWindowGlobal(const char16_t* pszName, uint32_t) noexcept {
  // The host's "no globals of its own" answer is not asked yet: the search
  // goes up the parents in every case.
  for (CExecContext* p = this; p; p = p->m_pParent) {
    CVariable* pVariable = p->m_pDefaultInstance ? pGlobalOfHolder(*p->m_pDefaultInstance, 0, pszName) : nullptr;
    if (pVariable) {
      pVariable->AddRef();
      return pVariable;
    }
  }
  return nullptr;
}
