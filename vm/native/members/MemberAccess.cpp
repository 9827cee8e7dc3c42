#include "vm/native/members/MemberAccess.h"

#include "common/errors/CXError.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/members/ManagedMembers.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/native/automation/AutomationCalls.h"
#include "vm/native/bridge/ManagedBridge.h"
#include "vm/native/members/ObjectSlots.h"
#include "vm/types/memberaccess/LateBoundMembers.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/model/CallTarget.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint16_t kTypeTakenAsObject = 32;

// The byte after the access; 0 (take the member) without running code.
uint8_t nNextByte(const CExecContext* p) noexcept {
  const CRunningCode* pCode = p->m_pCodeInstance;
  return pCode && pCode->m_pIp ? *pCode->m_pIp : 0;
}

void Advance(CExecContext* p, bool bKeepPosition) noexcept {
  if (!bKeepPosition) ++p->m_pCodeInstance->m_pIp;
}

bool bInternalError(CExecContext* p) noexcept {
  ReportNewFeature(&p->m_clError, nRunningCodeVersion(p), kPlaceMemberUse);
  return false;
}

bool bPushValue(CExecContext* p, IVariable* pMember) noexcept {
  if (p->nEnsureStackRoom(1) != 0) return false;
  p->m_pStackTop->SetEmpty();
  if (!pMember->bGetPropriete(p->m_pStackTop, p, &p->m_clError, 0)) return false;
  ++p->m_pStackTop;
  return p->bCheckStackEnd(&p->m_clError);
}

bool bAssignTop(CExecContext* p, IVariable* pMember) noexcept {
  if (p->nStackDepth() == 0) return bInternalError(p);
  const bool bDone = pMember->bSetPropriete(Top(p), p, &p->m_clError, 0);
  p->Pop();
  return bDone;
}

bool bPushMember(CExecContext* p, IVariable* pMember) noexcept {
  pMember->AddRef();
  return bPushOwnedObject(p, pMember);
}

bool bUseByType(CExecContext* p, IVariable* pMember) noexcept {
  const uint16_t nType = pMember->nGetTypeCode(p);
  if (nType == kTypeTakenAsObject) return bPushMember(p, pMember);
  return nType == kVtDynamicArray || bInternalError(p);
}

// The member of the name of a variable object; 2405 with the element's
// name for an element that has none.
IVariable* pNamedMember(CExecContext* p, const SCodeObjectRef& object, const char16_t* pszMember) noexcept {
  auto* pObject = static_cast<IVariable*>(object.pObject);
  if (!pObject) {
    SetVmError(&p->m_clError, kErrNoCallTarget);
    return nullptr;
  }
  IVariable* pMember = pObject->pFindMember(pszMember, p, &p->m_clError);
  if (!pMember && object.nKind != kCodeObjectClassObject) {
    const char16_t* pszElement = pObject->pszGetName();
    SetVmError(&p->m_clError, kErrMemberOfElement, pszMember, pszElement ? pszElement : u"");
  }
  return pMember;
}

bool bIsVariableKind(uint32_t nKind) noexcept {
  return (nKind >= kCodeObjectFirstElement && nKind <= kCodeObjectLastElement) || nKind == kCodeObjectClassObject;
}

// A member of an object held by handle (kind 41: managed, or automation)
// read into a new top slot or assigned from the top slot (then popped), by
// the byte after the access, through the member access of such objects,
// which tells their owners apart.
bool bUseHandleMember(CExecContext* p, void* pHandle, const char16_t* pszMember, uint8_t nUse,
                      bool bAdvance) noexcept {
  if (nUse != kMemberRead && nUse != kMemberAssign) {
    SetVmError(&p->m_clError, kErrManagedMemberUse, kManagedMemberUseParameter);
    return false;
  }
  IAutomationMembers* pMembers = pAutomationMembers();
  if (!pMembers) {
    SetVmError(&p->m_clError, kErrNoManagedBridge, kNoManagedBridgeParameter);
    return false;
  }
  bool bDone = false;
  if (nUse == kMemberRead) {
    if (p->nEnsureStackRoom(1) != 0) return false;
    CStackEntry* pSlot = p->m_pStackTop++;
    pSlot->SetEmpty();
    bDone = pMembers->bGetMember(pHandle, pszMember, pSlot, p, &p->m_clError);
    if (!bDone) p->Pop();
  } else if (p->nStackDepth() > 0) {
    bDone = pMembers->bSetMember(pHandle, pszMember, Top(p), p, &p->m_clError);
    p->Pop();
  } else {
    return bInternalError(p);
  }
  if (bAdvance) Advance(p, false);
  return bDone;
}

ManagedHandle nHandleOf(const SCodeObjectRef& object) noexcept {
  return ManagedHandle(reinterpret_cast<uintptr_t>(object.pObject));
}

// The late-bound member instructions on a managed current object.
bool bManagedMemberOfInstruction(CExecContext* p, void* pObject, const char16_t* pszMember,
                                 bool bApplyAccessMode) noexcept {
  const SCodeObjectRef object{kCodeObjectManaged, pObject};
  return bApplyAccessMode ? AccessMember(p, object, pszMember) : ReadMember(p, object, pszMember);
}

// The late-bound method call on a current object held by handle: the
// argument count is taken off the top, the method runs on the arguments
// under it, then they are popped. An automation object's method is called
// by name, which gives no result (a result slot wanted is left as it is);
// a managed object's through the bridge, which fills the result
// slot below the arguments when one is wanted.
bool bCallHandleMethodOfInstruction(CExecContext* p, void* pObject, const char16_t* pszMethod,
                                    bool bWithResult) noexcept {
  const uint32_t nArguments = nCountOnTop(p);
  if (p->nStackDepth() > 0) p->Pop();
  if (IAutomationObject* pAutomation = pAutomationObjectOfHandle(pObject))
    return bAutomationMethodOnArguments(p, pAutomation, pszMethod, nArguments);
  SManagedMethod method{pszMethod, int32_t(nArguments), nullptr, 0};
  IManagedBridge* pBridge = bEnsureManagedBridge(&p->m_clError) ? pManagedBridge() : nullptr;
  const bool bDone = pBridge && pBridge->bCall(nHandleOf({kCodeObjectManaged, pObject}), method, bWithResult, p);
  p->PopN(nArguments < p->nStackDepth() ? nArguments : p->nStackDepth());
  return bDone;
}

__attribute__((constructor)) void InstallManagedMembers() {
  InstallManagedMemberAccess(bManagedMemberOfInstruction);
  InstallManagedMethodCall(bCallHandleMethodOfInstruction);
}

}  // namespace

bool UseFoundMember(CExecContext* pContext, IVariable* pMember, bool bKeepPosition) noexcept {
  bool bDone = false;
  switch (nNextByte(pContext)) {
    case kMemberRead: bDone = bPushValue(pContext, pMember); break;
    case kMemberAssign: bDone = bAssignTop(pContext, pMember); break;
    case kMemberType: bDone = bUseByType(pContext, pMember); break;
    case '&': case '\'': case ':': bDone = bInternalError(pContext); break;
    default: return bPushMember(pContext, pMember);
  }
  Advance(pContext, bKeepPosition);
  return bDone;
}

bool AccessMember(CExecContext* pContext, const SCodeObjectRef& object, const char16_t* pszMember) noexcept {
  if (object.nKind == kCodeObjectManaged)
    return bUseHandleMember(pContext, object.pObject, pszMember, nNextByte(pContext), true);
  if (!bIsVariableKind(object.nKind)) {
    SetVmError(&pContext->m_clError, kErrNoCallTarget);
    return false;
  }
  IVariable* pMember = pNamedMember(pContext, object, pszMember);
  if (!pMember) return false;
  const bool bDone = UseFoundMember(pContext, pMember, false);
  pMember->Release();
  return bDone;
}

bool ReadMember(CExecContext* pContext, const SCodeObjectRef& object, const char16_t* pszMember) noexcept {
  if (object.nKind == kCodeObjectManaged)
    return bUseHandleMember(pContext, object.pObject, pszMember, kMemberRead, false);
  if (!bIsVariableKind(object.nKind)) {
    SetVmError(&pContext->m_clError, kErrNoCallTarget);
    return false;
  }
  IVariable* pMember = pNamedMember(pContext, object, pszMember);
  if (!pMember) return false;
  const bool bDone = bPushValue(pContext, pMember);
  pMember->Release();
  return bDone;
}

bool PushSubObject(CExecContext* pContext, int32_t nSelector) noexcept {
  IVariable* pObject = pContext->nStackDepth() > 0 ? pObjectOfSlot(Top(pContext)) : nullptr;
  if (!pObject) {
    SetVmError(&pContext->m_clError, kErrNoCallTarget);
    return false;
  }
  CStackEntry selector;
  selector.SetInt32(nSelector);
  IVariable* pSub = pObject->pGetSubElement(selector, pContext, &pContext->m_clError);
  pContext->Pop();
  return pSub && bPushOwnedObject(pContext, pSub);
}
