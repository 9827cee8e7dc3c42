// The context's lookups behind the reference instructions: each goes to the
// installed reference services, or answers "not found" with the error its
// callers document when nobody installed them.
#include <atomic>
#include <iterator>

#include "common/strings/CRefString.h"
#include "vm/Source/ExecContext.h"
#include "vm/Source/InterpreterErrors.h"
#include "vm/Source/ReferenceServices.h"
#include "vm/variables/model/IVariable.h"
#include "vm/variables/model/Variable.h"
#include "vm/variables/model/VariableErrors.h"

namespace {

// The lookups load this pointer once into a local, so the null test and the call that follows see
// the same object even when another thread installs or removes services in between. Nothing here
// frees the object.
std::atomic<IReferenceServices*> g_pServices{nullptr};

// The error of a designated kind that names nothing, by kind.
constexpr uint32_t kAbsentDesignated[] = {
    kErrNoRunningElement, kErrNoSelfInstance,    kErrNoCurrentObject, kErrNoDatabaseContext,
    kErrNoParentField,    kErrNoDesignatedObject, kErrNoHostOfInstance, kErrNoDatabaseContext,
    kErrNoSecondElement,  kErrNoHostElement,      kErrNoHostElement,    kErrNoOwnElement,
};

// A name, when given, decides alone and nIndex is ignored. A holder whose nState is not 2 yields
// nothing. The returned variable carries no added reference: callers take one before they let the
// holder go.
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

void InstallReferenceServices(IReferenceServices* pServices) noexcept { g_pServices.store(pServices); }
IReferenceServices* pReferenceServices() noexcept { return g_pServices.load(); }

// A context that is found comes with a reference the caller must release, as pWindowGlobalOf does.
CExecContext* CExecContext::pContextOfWindow(void* pWindow) noexcept {
  IReferenceServices* pServices = pReferenceServices();
  CExecContext* pWindowContext = pServices ? pServices->pWindowContext(this, pWindow) : nullptr;
  if (!pWindowContext) {
    // With services installed only the text is added, so an error number they have recorded stays
    // in place.
    if (!pServices) SetVmError(&m_clError, kErrNoWindowContext, u"");
    m_clError.AddText(u"Impossible de retrouver le contexte VM de la fenetre");
  }
  return pWindowContext;
}

// On success the caller owns one reference to the variable.
CVariable* CExecContext::pWindowGlobalOf(void* pWindow, uint32_t nIndex, const char16_t* pszName) noexcept {
  CExecContext* pWindowContext = pContextOfWindow(pWindow);
  if (!pWindowContext) return nullptr;
  CVariable* pVariable = pGlobalOfHolder(*pWindowContext->m_pDefaultInstance, nIndex, pszName);
  // The variable's reference is taken before the window's context is released, because that
  // release may be the last one and end the globals with it.
  if (pVariable) pVariable->AddRef();
  pWindowContext->Release();
  if (!pVariable) {
    SetVmError(&m_clError, kErrWindowVariableNotFound, pszName ? pszName : u"");
    m_clError.AddText(u"Variable globale de fenetre introuvable");
  }
  return pVariable;
}

// Without services the kind indexes the twelve entries of kAbsentDesignated: kind 4 gives
// kErrNoParentField, while kind 12 lies past the table and gives kErrInvalidInstruction.
bool CExecContext::bGetDesignatedInstance(uint8_t nKind, CStackEntry* pOut) noexcept {
  if (IReferenceServices* pServices = pReferenceServices()) return pServices->bDesignatedInstance(this, nKind, pOut);
  SetVmError(&m_clError, nKind < std::size(kAbsentDesignated) ? kAbsentDesignated[nKind] : kErrInvalidInstruction);
  return false;
}

bool CExecContext::bResolveIndirection(CStackEntry* pOut) noexcept {
  if (IReferenceServices* pServices = pReferenceServices()) return pServices->bResolveIndirection(this, pOut);
  IVariable* pObject = pResolveIndirection();
  if (!pObject) return false;
  // The slot takes the resolver's reference.
  pOut->SetRaw(kSlotVariableRef, &pObject, sizeof pObject, 1);
  return true;
}

// Without services the answer is 1 and pOut is left as it was. A null text is passed on as an
// empty name.
int CExecContext::nVariableRefByName(const CRefString& name, CStackEntry* pOut) noexcept {
  IReferenceServices* pServices = pReferenceServices();
  const char16_t* pszName = name.pszGet() ? name.pszGet() : u"";
  return pServices ? pServices->nVariableRefByName(this, pszName, pOut) : 1;
}

bool CExecContext::bPushElementRef(const char16_t* pszName, uint8_t nMode) noexcept {
  if (IReferenceServices* pServices = pReferenceServices()) return pServices->bPushElementRef(this, pszName, nMode);
  SetVmError(&m_clError, kErrNoVariableOfName, pszName);
  return false;
}

// The nearest context wins: a global found here hides one of the same name in a parent. Contexts
// without a default instance are passed over. A miss returns null and records no error, and a hit
// gives the caller a reference.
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
