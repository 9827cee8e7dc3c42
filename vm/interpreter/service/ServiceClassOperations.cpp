/*
 * Assigns one class instance to another, makes references to members of the current object and
 * prepares the local variables of the running code. The operations on the current object first
 * move it out of the context into a local holder, reach the instance through pHeldInstance, and
 * release the holder whether or not the work succeeded. The helpers report failure through their
 * result and the error object; the operations turn that into a fatal raise on the context.
 */
#include "vm/interpreter/service/ServiceClassOperations.h"

#include "common/text/NameKey.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/interpreter/service/ServiceOperations.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/MemberTable.h"
#include "vm/types/classes/ObjectRef.h"
#include "vm/types/instances/InstanceCopy.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/memberaccess/MemberLookup.h"
#include "vm/variables/model/DeclaredInstance.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

CInstance* pHeldInstance(const SObjectHolder& holder) noexcept {
  // The kind must be tested before the cast, since pObject is an instance for these two kinds
  // only.
  const bool bInstance = holder.nKind == kHolderClassInstance || holder.nKind == kHolderInstanceReference;
  return bInstance ? static_cast<CInstance*>(holder.pObject) : nullptr;
}

CMemberTable* pHeldClassView(const SObjectHolder& holder) noexcept {
  // An explicit view wins over the class of the instance, so a holder narrowed to one class part
  // stays narrowed.
  if (holder.pClassView) return static_cast<CMemberTable*>(holder.pClassView);
  // Only an instance holder is seen through its object's class: a structure
  // holder's object is the structure's data.
  CInstance* pInstance = pHeldInstance(holder);
  CClassDescription* pClass = pInstance ? pInstance->pDescription() : nullptr;
  return pClass ? &pClass->MemberTable() : nullptr;
}

int32_t nAssignClassInstance(CInstance* pTarget, CMemberTable* pTargetLink, uint32_t, CInstance* pSource,
                             CMemberTable* pSourceLink, CExecContext* pContext, CXError* pError, uint32_t) noexcept {
  // Any answer of the copy other than kCopyDone becomes kAssignFailed, so callers have a single
  // failure to test.
  const int32_t nCopied = nCheckAndCopy(pTarget, pTargetLink, pSource, pSourceLink, pContext, pError, nullptr);
  return nCopied == kCopyDone ? kAssignDone : kAssignFailed;
}

void AssignInstanceToCurrentObject(CExecContext* p) noexcept {
  SObjectHolder target = TakeObjectHolder(p->m_CurrentObject);
  CMemberTable* pSourceLink = nullptr;
  // The top is looked at only when the running code has a slot; an empty stack leaves the source
  // null and ends in the same error as a wrong holder.
  CInstance* pSource = p->nRunSlots() ? pEntryInstance(Top(p), &pSourceLink) : nullptr;
  CInstance* pTarget = pHeldInstance(target);
  bool bDone = false;
  if (!pSource || !pTarget)
    SetVmError(&p->m_clError, kErrNoInstanceOnTop);
  else
    bDone = nAssignClassInstance(pTarget, static_cast<CMemberTable*>(target.pClassView), 0, pSource, pSourceLink, p,
                                 &p->m_clError, 0) == kAssignDone;
  // The release waits until after the copy, because pTarget is only borrowed from the holder.
  ReleaseObjectHolder(target, p);
  if (!bDone) p->RaiseFatal();
}

// A temporary strong reference carries the instance and its class view into the member lookup. It
// is released before returning on success and failure alike, so only the member variable is left
// for the caller to release.
CVariable* pNewMemberReference(const SObjectHolder& holder, const CNameKey& key, CXError* pError) noexcept {
  CInstance* pInstance = pHeldInstance(holder);
  CObjectRef ref;
  ref.SetInstance(pInstance, static_cast<CMemberTable*>(holder.pClassView), kRefModeStrong);
  CVariable* pMember = pInstance ? pGetMemberVariable(ref, key, pError, true) : nullptr;
  if (!pInstance) SetVmError(pError, kErrNoInstanceOnTop);
  ref.Release(nullptr);
  return pMember;
}

void PushCurrentMemberReference(CExecContext* p, bool bQualified) noexcept {
  const char16_t* pszQualifier = nullptr;
  // The qualifier precedes the member name in the code, so it must be read first. Both names are
  // read before the current object is taken, and a failed read therefore leaves that object in the
  // context.
  if (bQualified && !bReadOptionalTextOperand(p, &pszQualifier)) return;
  CNameKey key;
  key.source = ReadTextOperandOrRaise(p);
  if (!key.source) return;
  UpdateNameKey(key);
  SObjectHolder holder = TakeObjectHolder(p->m_CurrentObject);
  CInstance* pInstance = pHeldInstance(holder);
  CClassDescription* pClass = pInstance ? pInstance->pDescription() : nullptr;
  if (pszQualifier && *pszQualifier && pClass) {
    // The qualifier is searched from the view already in force, or from the whole class without
    // one. When it names no part there, the view stays as it was and the member is looked up
    // through it.
    CMemberTable* pWhole = holder.pClassView ? static_cast<CMemberTable*>(holder.pClassView) : &pClass->MemberTable();
    if (CMemberTable* pNode = pWhole->pFindNodeByName(pszQualifier)) holder.pClassView = pNode;
  }
  CVariable* pMember = pNewMemberReference(holder, key, &p->m_clError);
  ReleaseObjectHolder(holder, p);
  if (!pMember) {
    p->RaiseFatal();
    return;
  }
  // No AddRef here: the reference pNewMemberReference gave to the caller passes to the stack slot.
  IVariable* pObject = pMember;
  (p->m_pStackTop++)->SetRaw(kSlotValueObject, &pObject, sizeof pObject, 1);
  if (!p->bCheckStackEnd(&p->m_clError)) p->RaiseFatal();
}

// Variables whose storage is ready are skipped, so a repeated run keeps their values. The first
// failure stops the loop and leaves the earlier variables set up; without running code there is
// nothing to do and the answer is true.
bool CExecContext::bInitLocals() noexcept {
  CRunningCode* pCode = m_pCodeInstance;
  for (uint32_t i = 0; pCode && i < pCode->nLocalCount(); ++i) {
    CVariable* pLocal = pCode->pLocal(i);
    if (!pLocal || (pLocal->nGetFlags() & kVarStorageReady)) continue;
    // A released class local held by value gets its declared instance back.
    if (!pLocal->bInitVariable(0, nullptr, &m_clError) || !bGiveDeclaredInstance(*pLocal, this, &m_clError))
      return false;
  }
  return true;
}

void InitLocalsAndJump(CExecContext* p) noexcept {
  // The offset is read before the directive test so that, when no jump is taken, execution goes on
  // after the operand.
  const int32_t nOffset = ReadS32(p);
  if (!p->m_pCodeInstance->m_bCountdownDirective) return;
  if (!p->bInitLocals()) {
    p->RaiseFatal();
    return;
  }
  JumpBy(p, nOffset);
}
