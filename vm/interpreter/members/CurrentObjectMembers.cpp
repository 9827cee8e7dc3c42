/*
 * Carries out the instructions that read, write or reference a member of an instance, found by
 * member number, and those that read or write an element of a two-index member object. The plain
 * member instructions take the object out of the context's holder, look up the descriptor and send
 * a request along the action handlers, where CContextActionHandler answers it from the instance's
 * class. The indexed ones pop their positions, obtain the member object by its interface method
 * and work on it directly. Values travel on the machine's stack, and failures gather in the
 * context's m_clError, which is raised after the objects involved have been released.
 */
#include "vm/interpreter/members/CurrentObjectMembers.h"

#include <new>

#include "common/errors/CXError.h"
#include "vm/interpreter/events/ActionHandlers.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/native/NativeInterfaces.h"
#include "vm/interpreter/native/NativeMemberAccess.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/interpreter/slots/SlotAccessor.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ComponentClass.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/instances/InstanceMemberIndex.h"
#include "vm/types/pools/ThreadPools.h"
#include "vm/types/valuetypes/CodeVersionErrors.h"
#include "vm/variables/collections/CollectionErrors.h"
#include "vm/variables/instancevalues/InstanceAssign.h"

namespace {

// The kind of the too-recent report for a member the class lacks.
constexpr uint32_t kNewPropertyKind = 4;

// The current object, taken out of the context's holder for one operation
// and released when the operation ends (or earlier, by nRelease).
class CTakenObject {
 public:
  explicit CTakenObject(CExecContext* p) noexcept : m_p(p), m_holder(TakeObjectHolder(p->m_CurrentObject)) {}
  // Covers the paths that leave without calling nRelease; the answer of the release is lost here,
  // so code that needs it calls nRelease itself.
  ~CTakenObject() {
    if (!m_bReleased) ReleaseObjectHolder(m_holder, m_p);
  }
  // A copy would release the same holder a second time.
  CTakenObject(const CTakenObject&) = delete;
  CTakenObject& operator=(const CTakenObject&) = delete;

  // The instance of a kind-31 holder; null (the missing-object error set)
  // for any other holder.
  CInstance* pInstance() noexcept {
    // The kind is tested before the cast because pObject is an untyped pointer that is read as an
    // instance for this kind alone.
    auto* pInstance = m_holder.nKind == kHolderInstanceReference ? static_cast<CInstance*>(m_holder.pObject) : nullptr;
    if (!pInstance) CInstance::nCheckValid(nullptr, 0, nullptr, &m_p->m_clError);
    return pInstance;
  }
  // The flag keeps the destructor from releasing again, but a second call of this method would, so
  // call it at most once. Instance pointers obtained from pInstance are not to be used afterwards
  // unless something else holds a count.
  int nRelease() noexcept {
    m_bReleased = true;
    return ReleaseObjectHolder(m_holder, m_p);
  }

 private:
  CExecContext* m_p;
  SObjectHolder m_holder;
  bool m_bReleased = false;
};

// Gives null for a missing instance, an instance without a description and a description without a
// native class, so callers test one result. The pointer is borrowed.
IComponentClass* pNativeClassOf(const CInstance* pInstance) noexcept {
  CClassDescription* pClass = pInstance ? pInstance->pDescription() : nullptr;
  return pClass ? pClass->m_pComponentClass : nullptr;
}

// The cast of a null pointer yields null, so null covers both a missing class and a class that
// does not offer this interface.
INativeMemberAccess* pMemberAccessOf(const CInstance* pInstance) noexcept {
  return dynamic_cast<INativeMemberAccess*>(pNativeClassOf(pInstance));
}

// The too-recent report of a member number beyond the class's table, with
// the line naming the class, the number and the count.
void ReportMemberTooRecent(CExecContext* p, const CInstance* pInstance, uint32_t nIndex, int32_t nCount,
                           uint32_t nReason) noexcept {
  // Without a description the class is written as -1, so member 5 of such an instance gives "A -
  // -1 - -1 - 5 - 0" when the count is 0.
  const CClassDescription* pClass = pInstance->pDescription();
  ReportCodeTooRecent(&p->m_clError, kNewPropertyKind, nRunningCodeVersion(p), nReason);
  p->m_clError.AddFormattedText(u"A - %d - %d - %d - %d", pClass ? pClass->m_nOwnerComponent : -1,
                                pClass ? pClass->m_nTypeIndex : -1, int32_t(nIndex), nCount);
}

// The descriptor of member nIndex; null with the too-recent report.
const void* pMemberDescriptorAt(CExecContext* p, CInstance* pInstance, uint32_t nIndex, uint32_t nReason) noexcept {
  // A class whose description cannot be completed ends the lookup with that error in place; the
  // too-recent report is left for a number the table does not cover or has no accessor for.
  IComponentClass* pClass = pNativeClassOf(pInstance);
  // The description is completed before the count is read and an accessor fetched from the table.
  if (pClass && !bCompleteClassDescription(pInstance->pDescription(), &p->m_clError)) return nullptr;
  const int32_t nCount = pClass ? pClass->nMemberTableCount() : 0;
  // The comparison is unsigned: with a count of 5, number 4 is looked up, while 5 and 0xFFFFFFFF
  // are both refused before the conversion to a signed index. Without a native class the count is
  // 0 and every number is refused.
  const void* pDescriptor = nIndex < uint32_t(nCount) ? pClass->pMemberAccessor(int32_t(nIndex)) : nullptr;
  if (!pDescriptor) ReportMemberTooRecent(p, pInstance, nIndex, nCount, nReason);
  return pDescriptor;
}

// Sends a member read or write along the action chain: {instance,
// descriptor, whole member, slot, 0, error}. A refusal nobody explained is
// error 1056.
uint32_t nSendMemberRequest(CExecContext* p, bool bWrite, CInstance* pInstance, const void* pDescriptor,
                            CStackEntry* pSlot) noexcept {
  // The braces zero the whole request, which is how p[4] gets its 0 without being assigned below.
  SActionParams request{};
  InitActionRequest(&request.header, pProjectOf(p), (p->m_nOptions & 1) != 0);
  request.p[0] = reinterpret_cast<uintptr_t>(pInstance);
  request.p[1] = reinterpret_cast<uintptr_t>(pDescriptor);
  request.p[2] = kWholeMember;
  request.p[3] = reinterpret_cast<uintptr_t>(pSlot);
  request.p[5] = reinterpret_cast<uintptr_t>(&p->m_clError);
  IActionHandler* pHandler = p->pFirstActionHandler();
  const uint32_t nStatus =
      bWrite ? pHandler->SetMember(p, &request.header) : pHandler->GetMember(p, &request.header);
  // The request is a local variable, so it is unlinked on success and failure alike before this
  // function returns.
  UnlinkActionRequest(request.header);
  // An error already set by a handler is more exact and is kept; the general one fills in only
  // when the status is a refusal and no error is present.
  if (nStatus >= kActionFailed && !p->m_clError.bIsError()) SetVmError(&p->m_clError, kErrNoPropertyBinding);
  return nStatus;
}

// An interface member whose method gave no object without saying why is
// reported as a member the class does not bind.
void ExplainMissingObject(CExecContext* p) noexcept {
  if (!p->m_clError.bIsError()) SetVmError(&p->m_clError, kErrNoPropertyBinding);
}

// Pushes a counted variable object as a value object that owns it.
bool bPushValueObject(CExecContext* p, IVariable* pObject) noexcept {
  (p->m_pStackTop++)->SetRaw(kSlotValueObject, &pObject, sizeof pObject, 1);
  // The check follows the push, so on false the top has already moved past the slot holding the
  // object. Callers therefore raise the error without releasing the object themselves.
  return p->bCheckStackEnd(&p->m_clError);
}

// A member reference {instance, member object, whole member}: one more
// count of the instance, the member object's reference taken over.
CInstanceMemberRef* pNewMemberReference(CInstance* pInstance, const void* pDescriptor, CKVUnknown* pObject) noexcept {
  // The caller's reference to the member object is used up on both outcomes: released when no
  // block is available, otherwise handed to the new reference object. The caller must not release
  // it after this call.
  void* pBlock = pPoolTake(kPooledInstanceMemberRef, sizeof(CInstanceMemberRef));
  if (!pBlock) {
    pObject->Release();
    return nullptr;
  }
  // The pool supplies raw memory, so the object is constructed in place.
  auto* pReference = new (pBlock) CInstanceMemberRef(pInstance, pDescriptor);
  pReference->SetCollection(pObject);
  return pReference;
}

// Pops the top slot as a 32-bit integer.
bool bPopIndex(CExecContext* p, int32_t* pnOut) noexcept {
  // When the slot does not convert, it stays on the stack and the error is left to the caller to
  // raise.
  if (!p->bGetInt32At(0, pnOut)) return false;
  p->Pop();
  return true;
}

// The two-index object of interface member nIndex of the instance (one
// reference); null with the error set (1056 for an object of another kind).
CTwoIndexMember* pTwoIndexMemberOf(CExecContext* p, CInstance* pInstance, uint32_t nIndex) noexcept {
  // The member number is checked before the interface method is called; an unknown number takes
  // the same path as a method that returned nothing.
  CKVUnknown* pObject = bKnownInstanceMember(pInstance, int32_t(nIndex), &p->m_clError)
                            ? pCallInterfaceMethod(p, pInstance, nIndex, &p->m_clError)
                            : nullptr;
  if (!pObject) {
    ExplainMissingObject(p);
    return nullptr;
  }
  // On a match the reference received from the method passes to the caller, who must release it;
  // an object of another kind is released here.
  if (auto* pMember = dynamic_cast<CTwoIndexMember*>(pObject)) return pMember;
  pObject->Release();
  SetVmError(&p->m_clError, kErrNoPropertyBinding);
  return nullptr;
}

// The error of a position the object refused: below 1, or beyond its count.
void ReportPosition(CExecContext* p, int32_t nPosition, int32_t nCount, uint32_t nZero, uint32_t nRange) noexcept {
  // With a count of 3, position 0 reports nZero without numbers, and position 4 reports nRange
  // with 4 and 3. Positions are the one-based ones of the program, not the zero-based ones given
  // to the object.
  if (nPosition < 1)
    SetVmError(&p->m_clError, nZero);
  else
    SetVmError(&p->m_clError, nRange, nPosition, nCount);
}

// Maps the answer of a two-index operation: 1 the code goes on, else the
// answer of the raise.
int nIndexedAnswer(CExecContext* p, uint32_t nAnswer, CTwoIndexMember* pMember, int32_t nFirst,
                   int32_t nSecond) noexcept {
  // The range cases ask the member object for its counts, so callers keep their reference until
  // this function has returned.
  switch (nAnswer) {
    case kIndexedDone:
      return 1;
    // The error was set where the operation failed, so it is raised unchanged.
    case kIndexedFailed:
      break;
    case kIndexedRowRange:
      ReportPosition(p, nFirst, pMember->nRowCount(), kErrRowZero, kErrRowRange);
      break;
    case kIndexedColumnRange:
      ReportPosition(p, nSecond, pMember->nColumnCount(), kErrColumnZero, kErrColumnRange);
      break;
    default:
      SetVmError(&p->m_clError, kErrNoPropertyBinding);
      break;
  }
  return p->RaiseError(&p->m_clError);
}

}  // namespace

// The context's own member read and write: the native functions of the
// instance's class; the default member (no descriptor) through the class's
// value.
uint32_t CContextActionHandler::GetMember(CExecContext* pContext, SActionRequest* pRequest) noexcept {
  // The cast back from the header relies on the header standing at the start of SActionParams. The
  // parameters are read at the places nSendMemberRequest fills: instance 0, descriptor 1, slot 3,
  // error 5.
  const auto& params = *reinterpret_cast<SActionParams*>(pRequest);
  auto* pInstance = reinterpret_cast<CInstance*>(params.p[0]);
  if (!params.p[1]) {
    IComponentClass* pClass = pValueClassOf(pInstance);
    // Unsupported is answered without setting an error, which lets nSendMemberRequest tell a class
    // that has no such access from one that tried and explained its failure.
    if (!pClass) return kActionUnsupported;
    return pClass->bReadValue(pInstance, reinterpret_cast<CStackEntry*>(params.p[3]), pContext,
                              reinterpret_cast<CXError*>(params.p[5]))
               ? kActionDone
               : kActionFailed;
  }
  INativeMemberAccess* pAccess = pMemberAccessOf(pInstance);
  if (!pAccess) return kActionUnsupported;
  const bool bDone = pAccess->bGetMember(pInstance, reinterpret_cast<const void*>(params.p[1]),
                                         reinterpret_cast<CStackEntry*>(params.p[3]), pContext,
                                         reinterpret_cast<CXError*>(params.p[5]));
  return bDone ? kActionDone : kActionFailed;
}

// Mirrors GetMember, with the slot passed as a constant value. The value is not popped here; that
// is left to the instruction that sent the request.
uint32_t CContextActionHandler::SetMember(CExecContext* pContext, SActionRequest* pRequest) noexcept {
  const auto& params = *reinterpret_cast<SActionParams*>(pRequest);
  auto* pInstance = reinterpret_cast<CInstance*>(params.p[0]);
  if (!params.p[1]) {
    IComponentClass* pClass = pValueClassOf(pInstance);
    if (!pClass) return kActionUnsupported;
    return pClass->bWriteValue(pInstance, *reinterpret_cast<const CStackEntry*>(params.p[3]), pContext,
                               reinterpret_cast<CXError*>(params.p[5]))
               ? kActionDone
               : kActionFailed;
  }
  INativeMemberAccess* pAccess = pMemberAccessOf(pInstance);
  if (!pAccess) return kActionUnsupported;
  const bool bDone = pAccess->bSetMember(pInstance, reinterpret_cast<const void*>(params.p[1]),
                                         *reinterpret_cast<const CStackEntry*>(params.p[3]), pContext,
                                         reinterpret_cast<CXError*>(params.p[5]));
  return bDone ? kActionDone : kActionFailed;
}

// Reserves an empty slot, lets the handlers write the member's value into it, and takes the slot
// away again when they refuse. On success the instruction's answer is that of releasing the
// object.
int nPushMemberValue(CExecContext* p, uint32_t nIndex) noexcept {
  CTakenObject object(p);
  CInstance* pInstance = object.pInstance();
  const void* pDescriptor = pInstance ? pMemberDescriptorAt(p, pInstance, nIndex, kReasonMemberValue) : nullptr;
  if (!pDescriptor || !p->bPushEmpty(&p->m_clError)) {
    // Released explicitly because the destructor would run only after RaiseError had been
    // evaluated.
    object.nRelease();
    return p->RaiseError(&p->m_clError);
  }
  const uint32_t nStatus = nSendMemberRequest(p, false, pInstance, pDescriptor, p->m_pStackTop - 1);
  if (nStatus >= kActionFailed) p->Pop();
  // The instance must stay held until the request has finished; only then is the object let go.
  const int nReleased = object.nRelease();
  return nStatus < kActionFailed ? nReleased : p->RaiseError(&p->m_clError);
}

// The value to assign lies on top of the stack and is popped on every path, also when the object
// or the member is missing.
int nAssignMember(CExecContext* p, uint32_t nIndex) noexcept {
  CTakenObject object(p);
  CInstance* pInstance = object.pInstance();
  const void* pDescriptor = pInstance ? pMemberDescriptorAt(p, pInstance, nIndex, kReasonAssignMember) : nullptr;
  // Without a descriptor nothing is sent and the failed status stands in; the lookup has already
  // set the error that is raised below.
  const uint32_t nStatus =
      pDescriptor ? nSendMemberRequest(p, true, pInstance, pDescriptor, p->m_pStackTop - 1) : kActionFailed;
  p->Pop();
  const int nReleased = object.nRelease();
  return nStatus < kActionFailed ? nReleased : p->RaiseError(&p->m_clError);
}

// Builds an object that refers to the member instead of reading its value, and pushes it as an
// owned value object. Each step runs only if the one before gave a result, so the first failure
// supplies the error.
int nPushMemberReference(CExecContext* p, uint32_t nIndex) noexcept {
  CTakenObject object(p);
  CInstance* pInstance = object.pInstance();
  const void* pDescriptor = pInstance ? pMemberDescriptorAt(p, pInstance, nIndex, kReasonMemberReference) : nullptr;
  INativeMemberAccess* pAccess = pDescriptor ? pMemberAccessOf(pInstance) : nullptr;
  CKVUnknown* pMemberObject = pAccess ? pAccess->pMemberObject(int32_t(nIndex)) : nullptr;
  // A descriptor alone is not enough: a class without member access, or one giving no object for
  // this number, is reported as too recent as well. The native class cannot be null here, since
  // the descriptor came from it.
  if (pDescriptor && !pMemberObject)
    ReportMemberTooRecent(p, pInstance, nIndex, pNativeClassOf(pInstance)->nMemberTableCount(),
                          kReasonMemberReference);
  CInstanceMemberRef* pReference =
      pMemberObject ? pNewMemberReference(pInstance, pDescriptor, pMemberObject) : nullptr;
  if (pMemberObject && !pReference)
    SetVmError(&p->m_clError, kErrNoMemory, uint32_t(sizeof(CInstanceMemberRef)));
  const bool bPushed = pReference && bPushValueObject(p, pReference);
  // The new reference has its own count of the instance, so the instance outlives this release.
  const int nReleased = object.nRelease();
  return bPushed ? nReleased : p->RaiseError(&p->m_clError);
}

// Unlike the other pushes, success answers kPushedValueObject and the answer of releasing the
// object is dropped.
int nPushInterfaceMember(CExecContext* p, uint32_t nIndex) noexcept {
  CTakenObject object(p);
  CInstance* pInstance = object.pInstance();
  CInstanceMemberRef* pNode =
      pInstance ? pInstanceMemberReference(pInstance, int32_t(nIndex), p, &p->m_clError) : nullptr;
  object.nRelease();
  // From here pInstance serves only as a flag, the object being released already. When it is null,
  // pInstance() has set the missing-object error.
  if (pInstance && !pNode) ExplainMissingObject(p);
  if (!pNode || !bPushValueObject(p, pNode)) return p->RaiseError(&p->m_clError);
  return kPushedValueObject;
}

// Expects the second position on top, the first below it and, unless the current object is used,
// the instance below that. For positions 2 and 5 pushed in that order, the first pop puts 5 into
// *pnSecond and the next puts 2 into *pnFirst. True leaves one reference in *ppMember for the
// caller to release.
bool bTakeIndexedInterface(CExecContext* p, uint32_t nIndex, CTwoIndexMember** ppMember, int32_t* pnSecond,
                           int32_t* pnFirst, bool bFromCurrentObject) noexcept {
  // A position that does not convert stops the sequence at once, leaving it and the slots below on
  // the stack and *ppMember untouched.
  if (!bPopIndex(p, pnSecond) || !bPopIndex(p, pnFirst)) return false;
  // An object left in the caller's variable is released before the variable is reused, so it must
  // be null or a counted reference on entry.
  if (*ppMember) {
    (*ppMember)->Release();
    *ppMember = nullptr;
  }
  if (bFromCurrentObject) {
    // The current object is released at the end of this block; the member object lives on through
    // its own reference.
    CTakenObject object(p);
    CInstance* pInstance = object.pInstance();
    *ppMember = pInstance ? pTwoIndexMemberOf(p, pInstance, nIndex) : nullptr;
    return *ppMember != nullptr;
  }
  CInstance* pInstance = pEntryInstance(p->m_pStackTop[-1]);
  if (!pInstance) CInstance::nCheckValid(nullptr, 0, nullptr, &p->m_clError);
  *ppMember = pInstance ? pTwoIndexMemberOf(p, pInstance, nIndex) : nullptr;
  // The instance's slot is kept until the interface method has run and is then popped, whether or
  // not a member object was obtained.
  p->Pop();
  return *ppMember != nullptr;
}

int nGetIndexed2(CExecContext* p, uint32_t nIndex, uint32_t nOption, bool bFromCurrentObject) noexcept {
  CTwoIndexMember* pMember = nullptr;
  int32_t nFirst = 0;
  int32_t nSecond = 0;
  if (!bTakeIndexedInterface(p, nIndex, &pMember, &nSecond, &nFirst, bFromCurrentObject))
    return p->RaiseError(&p->m_clError);
  // The reserved result slot starts empty: the object may leave it unwritten.
  if (!p->bPushEmpty(&p->m_clError)) {
    // The member object is already owned at this point, so this early exit has to release it too.
    pMember->Release();
    return p->RaiseError(&p->m_clError);
  }
  CPlainSlotAccessor result(p, p->m_pStackTop - 1);
  // Positions count from 1 in the program and from 0 in the object: 1 and 3 are passed as 0 and 2.
  // Position 0 becomes -1, and if the object refuses it as out of range, the original 0 selects
  // the below-1 error.
  const uint32_t nAnswer = pMember->nGetAt(nFirst - 1, nSecond - 1, nOption, &result, p, &p->m_clError);
  const int nDone = nIndexedAnswer(p, nAnswer, pMember, nFirst, nSecond);
  // Released after the answer is mapped, because a range error reads the object's counts.
  pMember->Release();
  return nDone;
}

// Once the positions and any instance slot are gone, the value to store is on top. It is converted
// in place to nValueType before the object sees it.
int nSetIndexed2(CExecContext* p, uint32_t nIndex, uint32_t nOption, uint16_t nValueType,
                 bool bFromCurrentObject) noexcept {
  CTwoIndexMember* pMember = nullptr;
  int32_t nFirst = 0;
  int32_t nSecond = 0;
  if (!bTakeIndexedInterface(p, nIndex, &pMember, &nSecond, &nFirst, bFromCurrentObject))
    return p->RaiseError(&p->m_clError);
  CStackEntry* pValue = p->m_pStackTop - 1;
  // This initial answer stands when the conversion fails, so the conversion's own error is raised
  // and the object is not called.
  uint32_t nAnswer = kIndexedFailed;
  if (bConvertInPlace(pValue, nValueType, p, &p->m_clError)) {
    CPlainSlotAccessor value(p, pValue);
    nAnswer = pMember->nSetAt(nFirst - 1, nSecond - 1, nOption, &value, p, &p->m_clError);
  }
  // The value is popped on both outcomes, and only after the accessor pointing at its slot has
  // gone out of scope.
  p->Pop();
  const int nDone = nIndexedAnswer(p, nAnswer, pMember, nFirst, nSecond);
  pMember->Release();
  return nDone;
}
