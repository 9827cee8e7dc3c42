// The member access of objects held by handle (codes 72 and 4168) that the
// member instructions and member paths use, installed when the library
// loads. The handle service tells the owners apart: an automation object's
// member is read and written by name through the automation calls by name,
// its default member (no name, or indexes given as its arguments) through
// its member 0; a managed object's member goes to the managed bridge's
// member of any kind (the empty name for its default member).
#include <cstdint>

#include "common/errors/CXError.h"
#include "vm/interpreter/native/AutomationObjects.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/native/automation/AutomationCalls.h"
#include "vm/native/bridge/ManagedBridge.h"
#include "vm/types/memberaccess/LateBoundMembers.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

bool bIsDefaultMember(const char16_t* pszName) noexcept { return !pszName || !*pszName; }

// The automation calls leave their error in the context's; a caller's own
// error object takes it over.
bool bAnswer(CExecContext* p, CXError* pError, bool bDone) noexcept {
  if (!bDone && pError && pError != &p->m_clError) pError->MoveFrom(p->m_clError);
  return bDone;
}

// Pushes the object's slot, which owns the object's reference; the calls
// by name take that reference over.
void PushObject(CExecContext* p, IAutomationObject* pObject) noexcept {
  CStackEntry* pSlot = p->m_pStackTop++;
  pSlot->SetEmpty();
  PutAutomationObject(p, *pSlot, pObject);
}

// The property by name as the by-name property instruction lays it out:
// the object's slot, the n arguments, the name. The object's slot holds
// the component's answer afterwards; false with everything taken off.
bool bPropertyByName(CExecContext* p, IAutomationObject* pObject, const char16_t* pszName,
                     const CStackEntry* pArgument) noexcept {
  const int32_t nArgs = pArgument ? 1 : 0;
  if (p->nEnsureStackRoom(3) != 0) {
    ReleaseAutomationObject(pObject);
    return false;
  }
  PushObject(p, pObject);
  int32_t nArgument = 0;
  if (pArgument) {
    (p->m_pStackTop++)->Duplicate(*pArgument);
    nArgument = nAutomationArgumentWord(p, 0);
  }
  if (!p->bPushString(pszName, &p->m_clError)) {
    p->PopN(1 + uint32_t(nArgs));
    return false;
  }
  return bAutomationAssignByName(p, pObject, pszName, nArgs, &nArgument);
}

// The default member (member 0) at the n indexes, laid out as the
// property instruction by number lays it out: the value slot (the result's
// when read), then the indexes as the member's arguments. The value slot is
// left on top; false with everything taken off.
bool bPushDefaultMemberCall(CExecContext* p, IAutomationObject* pObject, const CStackEntry* pIndexes,
                            uint32_t nIndexes, const CStackEntry* pValue, int32_t nResultFlag) noexcept {
  if (p->nEnsureStackRoom(nIndexes + 1) != 0) {
    ReleaseAutomationObject(pObject);
    return false;
  }
  CStackEntry* pSlot = p->m_pStackTop++;
  if (pValue) pSlot->Duplicate(*pValue);
  else pSlot->SetEmpty();
  for (uint32_t i = 0; i < nIndexes; ++i) (p->m_pStackTop++)->Duplicate(pIndexes[i]);
  if (bAutomationAccessByNumber(p, pObject, kAutomationValueMember, int32_t(nIndexes), nResultFlag)) return true;
  p->Pop();
  return false;
}

bool bReadDefaultMemberAt(CExecContext* p, IAutomationObject* pObject, const CStackEntry* pIndexes, uint32_t nIndexes,
                          CStackEntry* pOut) noexcept {
  if (!bPushDefaultMemberCall(p, pObject, pIndexes, nIndexes, nullptr, 1)) return false;
  // The slot to fill may be the one past the top, which the result's slot
  // took: the move leaves it as it is then.
  pOut->Move(*--p->m_pStackTop);
  return true;
}

bool bWriteDefaultMemberAt(CExecContext* p, IAutomationObject* pObject, const CStackEntry* pIndexes,
                           uint32_t nIndexes, const CStackEntry& value) noexcept {
  if (!bPushDefaultMemberCall(p, pObject, pIndexes, nIndexes, &value, 0)) return false;
  p->Pop();
  return true;
}

bool bReadAutomationMember(CExecContext* p, IAutomationObject* pObject, const char16_t* pszName,
                           CStackEntry* pOut) noexcept {
  if (bIsDefaultMember(pszName)) return bReadDefaultMemberAt(p, pObject, nullptr, 0, pOut);
  if (!bPropertyByName(p, pObject, pszName, nullptr)) return false;
  // The slot to fill may be the one past the top, which the object's slot
  // took: the move leaves it as it is then.
  pOut->Move(*--p->m_pStackTop);
  return true;
}

// A write by name hands the value as the one argument of the property by
// name; the default member is written as member 0 without indexes.
bool bWriteAutomationMember(CExecContext* p, IAutomationObject* pObject, const char16_t* pszName,
                            const CStackEntry& value) noexcept {
  if (bIsDefaultMember(pszName)) return bWriteDefaultMemberAt(p, pObject, nullptr, 0, value);
  if (!bPropertyByName(p, pObject, pszName, &value)) return false;
  p->Pop();
  return true;
}

ManagedHandle ManagedOf(void* pHandle) noexcept { return ManagedHandle(reinterpret_cast<uintptr_t>(pHandle)); }

const char16_t* ManagedName(const char16_t* pszName) noexcept { return pszName ? pszName : u""; }

class CHandleMembers final : public IAutomationMembers {
 public:
  bool bGetMember(void* pHandle, const char16_t* pszName, CStackEntry* pOut, CExecContext* p,
                  CXError* pError) noexcept override {
    if (IAutomationObject* pObject = pAutomationObjectOfHandle(pHandle))
      return bReady(p, pObject, pError) && bAnswer(p, pError, bReadAutomationMember(p, pObject, pszName, pOut));
    if (!bEnsureManagedBridge(pError)) return false;
    return pManagedBridge()->bGetMember(ManagedOf(pHandle), ManagedName(pszName), pOut, p, pError);
  }

  bool bSetMember(void* pHandle, const char16_t* pszName, const CStackEntry& value, CExecContext* p,
                  CXError* pError) noexcept override {
    if (IAutomationObject* pObject = pAutomationObjectOfHandle(pHandle))
      return bReady(p, pObject, pError) && bAnswer(p, pError, bWriteAutomationMember(p, pObject, pszName, value));
    if (!bEnsureManagedBridge(pError)) return false;
    CStackEntry copy;
    copy.Duplicate(value);
    const bool bDone = pManagedBridge()->bSetMember(ManagedOf(pHandle), ManagedName(pszName), &copy, p, pError);
    copy.Clear(p);
    return bDone;
  }

  // The managed bridge has no indexed access: a managed object's default
  // member at indexes is refused as a value that is no automation object.
  bool bGetIndexed(void* pHandle, const CStackEntry* pIndexes, uint32_t nIndexes, CStackEntry* pOut, CExecContext* p,
                   CXError* pError) noexcept override {
    IAutomationObject* pObject = pObjectOrRefused(pHandle, pError);
    return pObject && bReady(p, pObject, pError) &&
           bAnswer(p, pError, bReadDefaultMemberAt(p, pObject, pIndexes, nIndexes, pOut));
  }

  bool bSetIndexed(void* pHandle, const CStackEntry* pIndexes, uint32_t nIndexes, const CStackEntry& value,
                   CExecContext* p, CXError* pError) noexcept override {
    IAutomationObject* pObject = pObjectOrRefused(pHandle, pError);
    return pObject && bReady(p, pObject, pError) &&
           bAnswer(p, pError, bWriteDefaultMemberAt(p, pObject, pIndexes, nIndexes, value));
  }

 private:
  static IAutomationObject* pObjectOrRefused(void* pHandle, CXError* pError) noexcept {
    IAutomationObject* pObject = pAutomationObjectOfHandle(pHandle);
    if (!pObject) SetVmError(pError, kErrNoAutomationById, kAutomationValueMember);
    return pObject;
  }
  // An automation object's members are reached on the context's stack
  // with the context's gate; without them the object's reference is given
  // back.
  static bool bReady(CExecContext* p, IAutomationObject* pObject, CXError* pError) noexcept {
    if (p && bAnswer(p, pError, bEnsureAutomationGate(p, &p->m_clError))) return true;
    if (!p) SetVmError(pError, kErrInvalidInstruction);
    ReleaseAutomationObject(pObject);
    return false;
  }
};

CHandleMembers gMembers;

__attribute__((constructor)) void InstallHandleMembers() { SetAutomationMembers(&gMembers); }

}  // namespace
