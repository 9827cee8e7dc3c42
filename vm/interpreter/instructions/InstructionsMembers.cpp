// Members reached by name: the current object set from the running code's
// own object or from the top slot and pushed back as a value, members and
// methods of the current object found by name, and static members of a
// class named in the code. After the member instructions that end in an
// access-mode byte, that byte says what is done with the member.
#include <atomic>
#include <cstring>

#include "common/text/NameKey.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/CodeBounds.h"
#include "vm/interpreter/loop/HotPaths.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/loop/OpcodeLabels.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/calls/LateBoundCalls.h"
#include "vm/interpreter/members/ManagedMembers.h"
#include "vm/interpreter/members/MemberBindingCache.h"
#include "vm/interpreter/members/MembersInPlace.h"
#include "vm/interpreter/members/NameKeyCache.h"
#include "vm/interpreter/native/NativeInterfaces.h"
#include "vm/interpreter/native/NativeObjectCalls.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/interpreter/service/ServiceClassOperations.h"
#include "vm/interpreter/service/ServiceClassesByName.h"
#include "vm/interpreter/service/ServiceOperations.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/types/state/StackEntry.h"
#include "vm/interpreter/slots/TopSlotObjects.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/MemberTable.h"
#include "vm/types/classes/ObjectRef.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/memberaccess/MemberLookup.h"
#include "vm/variables/instancevalues/InstanceAssign.h"
#include "vm/variables/model/CurrentObject.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint32_t kErrNotAnObject = 2403;
constexpr uint16_t kSlotClassInstance = 37;

// The access-mode bytes.
enum : uint8_t {
  kAccessRead = '$',
  kAccessAssign = '%',
  kAccessIncrement = '&',
  kAccessDecrement = '\'',
  kAccessToCurrent = ':',
};

// A text operand of 4 bytes (the base and version-7 short forms) when it
// names a text of the running code; null when it does not.
const char16_t* ReadShortCodeTextOperand(CExecContext* p) noexcept { return pCodeText(p, ReadU32(p)); }

// The member on the stack as a value object, which takes its count.
bool bPushValueObject(CExecContext* p, IVariable* pMember) noexcept {
  (p->m_pStackTop++)->SetRaw(kSlotValueObject, &pMember, sizeof pMember, 1);
  return p->bCheckStackEnd(&p->m_clError);
}

// A reference to the member on the stack, which takes the member's count:
// a variable as a variable reference, another member object as a value
// object.
bool bPushMemberReference(CExecContext* p, IVariable* pMember) noexcept {
  auto* pVariable = dynamic_cast<CVariable*>(pMember);
  if (!pVariable) return bPushValueObject(p, pMember);
  SetVariableSlot(p->m_pStackTop++, pVariable, kSlotVariableRef);
  pMember->Release();
  return p->bCheckStackEnd(&p->m_clError);
}

// Carries out the access-mode byte on the member (one reference, given up
// here). An unknown byte is left in the code and a reference to the member
// is pushed. False with the error in the context.
bool bApplyAccessMode(CExecContext* p, IVariable* pMember) noexcept {
  const uint8_t nMode = *p->m_pCodeInstance->m_pIp;
  bool bDone = true;
  switch (nMode) {
    case kAccessRead:
      bDone = pMember->bGetPropriete(p->m_pStackTop, p, &p->m_clError, 0);
      if (bDone) {
        ++p->m_pStackTop;
        bDone = p->bCheckStackEnd(&p->m_clError);
      }
      break;
    case kAccessAssign:
      bDone = pMember->bSetPropriete(Top(p), p, &p->m_clError, 0);
      p->Pop();
      break;
    case kAccessIncrement: bDone = pMember->bIncrement(p, &p->m_clError); break;
    case kAccessDecrement: bDone = pMember->bDecrement(p, &p->m_clError); break;
    case kAccessToCurrent: bDone = bVariableToCurrentObject(p, pMember); break;
    default:
      return bPushMemberReference(p, pMember);
  }
  ++p->m_pCodeInstance->m_pIp;
  pMember->Release();
  return bDone;
}

// Pushes the member's value (one reference, given up here).
bool bPushValue(CExecContext* p, IVariable* pMember) noexcept {
  bool bDone = pMember->bGetPropriete(p->m_pStackTop, p, &p->m_clError, 0);
  if (bDone) {
    ++p->m_pStackTop;
    bDone = p->bCheckStackEnd(&p->m_clError);
  }
  pMember->Release();
  return bDone;
}

// The member of that name of the held object (a class instance or a
// structure); null with the error set. An instance that holds a
// value (a "MembreVariant") finds its members as the instance's own name
// lookup does.
IVariable* pHeldObjectMember(CExecContext* p, const SObjectHolder& object, const char16_t* pszName) noexcept {
  CInstance* pInstance = pHeldInstance(object);
  if (pInstance && pValueClassOf(pInstance)) return pInstance->pFindMember(pszName, p, &p->m_clError);
  if (bHoldsStructure(object)) return pStructureMember(object, pszName, p, &p->m_clError);
  if (!pInstance) {
    SetVmError(&p->m_clError, kErrNotAnObject, u"");
    return nullptr;
  }
  CNameKey key;
  key.source = pszName ? pszName : u"";
  UpdateNameKey(key);
  return pNewMemberReference(object, key, &p->m_clError);
}

// Bytes of a member of a plain number type read and written as they stand
// (the truth value is not: its reading normalises it).
uint32_t nPlainMemberBytes(const CValueType& type) noexcept {
  if (type.nParameters() != 0) return 0;
  switch (type.nCode()) {
    case 4: case 8: case 11: case 14: return 4;
    case 5: case 9: case 12: case 26: case 27: return 8;
    default: return 0;
  }
}

// A member variable of a plain number type on an instance that holds no
// value, seen through the view (null: its whole class), bound in place;
// false, with nothing changed and no error, for any other member or object,
// which then go through a variable object.
struct SPlainMember {
  void* pStorage;
  uint16_t nCode;
  uint32_t nBytes;
};
// Where the bound member lies from the instance's data base, when every
// instance of the class holds it there: in the instance's own data and
// found without passing a composed member (no static, no member of another
// object, none reached through composed members that lead back to the
// instance). A lookup that passed composed members and came back to the
// reference's own object and node would have gone round again, so ending
// there means none was passed.
bool bOffsetInInstance(const CObjectRef& ref, const SMemberBinding& binding, uint32_t nBytes,
                       uint32_t* pOffset) noexcept {
  auto* pInstance = static_cast<CInstance*>(ref.pObject);
  if (binding.object.nKind != kRefInstance || binding.object.pObject != pInstance ||
      binding.object.pMemberTable != ref.pMemberTable)
    return false;
  const auto* pStorage = static_cast<const uint8_t*>(binding.pStorage);
  const uint8_t* pData = pInstance->pDataBase();
  const size_t nData = CInstance::kReservedSize + pInstance->pDescription()->m_nInstanceSize;
  if (pStorage < pData || size_t(pStorage - pData) + nBytes > nData) return false;
  *pOffset = uint32_t(pStorage - pData);
  return true;
}

bool bPlainMember(CInstance* pInstance, CMemberTable* pView, const char16_t* pszName, SPlainMember* pOut) noexcept {
  if (!pInstance || pValueClassOf(pInstance)) return false;
  CClassDescription* pClass = pInstance->pDescription();
  // The whole class's table is the view null stands for: both roads keep
  // and find one entry for the site.
  const CMemberTable* pKeptView = pClass && pView == &pClass->MemberTable() ? nullptr : pView;
  if (pClass && pszName)
    if (const SKeptBinding* pKept = pKeptBinding(pszName, *pClass, pKeptView)) {
      *pOut = {pInstance->pDataBase() + pKept->nOffset, pKept->nCode, pKept->nBytes};
      return true;
    }
  const CNameKey* pKey = pCachedNameKey(pszName);
  if (!pKey) return false;
  CObjectRef ref;
  ref.SetInstance(pInstance, pView, kRefModeNone);
  SMemberBinding binding;
  if (!bBindMemberVariable(ref, *pKey, &binding, nullptr, true)) return false;
  *pOut = {binding.pStorage, binding.pEntry->type.nCode(), nPlainMemberBytes(binding.pEntry->type)};
  if (!pOut->nBytes) return false;
  uint32_t nOffset = 0;
  if (pClass && pszName && bOffsetInInstance(ref, binding, pOut->nBytes, &nOffset))
    KeepBinding(pszName, *pClass, pKeptView, {nOffset, pOut->nCode, pOut->nBytes});
  return true;
}

bool bPlainHeldMember(const SObjectHolder& object, const char16_t* pszName, SPlainMember* pOut) noexcept {
  return bPlainMember(pHeldInstance(object), static_cast<CMemberTable*>(object.pClassView), pszName, pOut);
}

// Pushes the plain member's value, as its variable would.
void PushPlainMember(CExecContext* p, const SPlainMember& member) noexcept {
  (p->m_pStackTop++)->SetRaw(member.nCode, member.pStorage, member.nBytes, 0);
  if (!p->bCheckStackEnd(&p->m_clError)) p->RaiseFatal();
}

// Reads a plain member of the held object into a new top slot.
bool bPushPlainMember(CExecContext* p, const SObjectHolder& object, const char16_t* pszName) noexcept {
  SPlainMember member;
  if (!bPlainHeldMember(object, pszName, &member)) return false;
  PushPlainMember(p, member);
  return true;
}

// Whether the access-mode byte assigns the member from a value of its own
// type on top.
bool bAssignsOwnType(CExecContext* p, const SPlainMember& member) noexcept {
  return p->m_pStackTop != p->m_pStackBase && *p->m_pCodeInstance->m_pIp == kAccessAssign &&
         Top(p).nCode() == member.nCode;
}

// Assigns that value by copying it, as the member's variable would, passes
// the assigning byte and pops the value.
void AssignPlainMember(CExecContext* p, const SPlainMember& member) noexcept {
  std::memcpy(member.pStorage, Top(p).m_abValue, member.nBytes);
  ++p->m_pCodeInstance->m_pIp;
  --p->m_pStackTop;
}

bool bAssignPlainMember(CExecContext* p, const SObjectHolder& object, const char16_t* pszName) noexcept {
  SPlainMember member;
  if (!bPlainHeldMember(object, pszName, &member) || !bAssignsOwnType(p, member)) return false;
  AssignPlainMember(p, member);
  return true;
}

// The own object of the procedure whose code runs (or is evaluated): the
// object of the running call when that call runs this code, else, for code
// further down the calls, the one the call it made keeps as its caller's;
// none when that procedure has none.
const SObjectHolder* pOwnObjectOf(const CExecContext* p, const CRunningCode* pCode) noexcept {
  const SObjectHolder* pSelf = pCode == p->m_pSelfCode ? &p->m_SelfValue : nullptr;
  for (uint32_t i = 0; !pSelf && i < p->m_runRecords.nInUse(); ++i) {
    const SProcedureRun* pRun = p->m_runRecords.pKeptAt(i);
    if (pRun->pCallerSelfCode == pCode) pSelf = &pRun->callerSelf;
  }
  return pSelf && pSelf->pObject ? pSelf : nullptr;
}

// The own object (none: nothing) becomes the current object, with a
// reference.
void SelfToCurrent(CExecContext* p, const SObjectHolder* pSelf) noexcept {
  ReleaseObjectHolder(p->m_CurrentObject, p);
  if (pSelf && bCopyStructureHolder(*pSelf, &p->m_CurrentObject)) return;
  CInstance* pInstance = pSelf ? pHeldInstance(*pSelf) : nullptr;
  if (!pInstance) return;
  CStackEntry value{};
  SetClassInstance(&value, pInstance, static_cast<CMemberTable*>(pSelf->pClassView));
  if (!bEntryToObjectHolder(value, &p->m_CurrentObject, p, &p->m_clError)) p->RaiseFatal();
}

// Pushes the held object as the slot it is made current from: a structure
// as its structure slot, anything else as a class-instance value (empty
// when it holds no instance).
void PushHeldObject(CExecContext* p, const SObjectHolder& object) noexcept {
  if (bHoldsStructure(object)) {
    if (!bStructureHolderToSlot(object, p->m_pStackTop, &p->m_clError)) {
      p->RaiseFatal();
      return;
    }
  } else {
    SetClassInstance(p->m_pStackTop, pHeldInstance(object), static_cast<CMemberTable*>(object.pClassView));
  }
  ++p->m_pStackTop;
  if (!p->bCheckStackEnd(&p->m_clError)) p->RaiseFatal();
}

std::atomic<ManagedMemberAccess> gpfnManagedMember{nullptr};
std::atomic<ManagedMethodCall> gpfnManagedMethod{nullptr};

// A member of a managed current object, which is taken and released; 2403
// while no access is installed.
bool bManagedMember(CExecContext* p, const char16_t* pszName, bool bApplyAccessMode) noexcept {
  SObjectHolder object = TakeObjectHolder(p->m_CurrentObject);
  const ManagedMemberAccess pfnAccess = gpfnManagedMember.load(std::memory_order_acquire);
  bool bDone = false;
  if (pfnAccess)
    bDone = pfnAccess(p, object.pObject, pszName, bApplyAccessMode);
  else
    SetVmError(&p->m_clError, kErrNotAnObject, u"");
  ReleaseObjectHolder(object, p);
  return bDone;
}

bool bCurrentIsManaged(const CExecContext* p) noexcept { return p->m_CurrentObject.nKind == kHolderManagedObject; }

// The instructions below take a null name for a text operand refused (the
// refusal raised) and stop.
void PushCurrentObjectMember(CExecContext* p, const char16_t* pszName) noexcept {
  if (!pszName) return;
  if (bCurrentIsManaged(p)) {
    if (!bManagedMember(p, pszName, false)) p->RaiseFatal();
    return;
  }
  // The object is held until the member is read: it may hold the last
  // reference on the instance.
  SObjectHolder object = TakeObjectHolder(p->m_CurrentObject);
  bool bDone = bPushPlainMember(p, object, pszName);
  if (!bDone) {
    IVariable* pMember = pHeldObjectMember(p, object, pszName);
    bDone = pMember && bPushValue(p, pMember);
  }
  ReleaseObjectHolder(object, p);
  if (!bDone) p->RaiseFatal();
}

void AccessCurrentObjectMember(CExecContext* p, const char16_t* pszName) noexcept {
  if (!pszName) return;
  if (bCurrentIsManaged(p)) {
    if (!bManagedMember(p, pszName, true)) p->RaiseFatal();
    return;
  }
  SObjectHolder object = TakeObjectHolder(p->m_CurrentObject);
  bool bDone = bAssignPlainMember(p, object, pszName);
  if (!bDone) {
    IVariable* pMember = pHeldObjectMember(p, object, pszName);
    bDone = pMember && bApplyAccessMode(p, pMember);
  }
  ReleaseObjectHolder(object, p);
  if (!bDone) p->RaiseFatal();
}

void AccessStaticMember(CExecContext* p, const char16_t* pszClass, const char16_t* pszMember) noexcept {
  CClassDescription* pClass = pClassByQualifiedName(p, nullptr, pszClass, &p->m_clError);
  CVariable* pVariable = pClass ? pNewStaticMemberRef(p, pClass, nullptr, pszMember, &p->m_clError) : nullptr;
  if (!pVariable || !bApplyAccessMode(p, pVariable)) p->RaiseError(&p->m_clError);
}

// Whether the slot holds a live class instance of the class or of a class
// derived from it.
bool bIsInstanceOf(const CStackEntry& slot, CClassDescription* pClass) noexcept {
  if (!pClass || slot.nKind() != kSlotClassInstance) return false;
  CInstance* pInstance = pEntryInstance(slot);
  if (!pInstance || (pInstance->nFlags() & (kInstanceDestroying | kInstanceDestroyed))) return false;
  CClassDescription* pOwn = pInstance->pDescription();
  return pOwn == pClass || (pOwn && pOwn->MemberTable().pFindNode(pClass));
}

// Replaces the top slot by whether it is an instance of the class named
// (for type code 37 only); a class not found is raised first.
void TestInstanceOf(CExecContext* p, uint16_t nTypeCode, const char16_t* pszClass) noexcept {
  CClassDescription* pClass = nullptr;
  if (nTypeCode == kSlotClassInstance) {
    pClass = pClassByQualifiedName(p, nullptr, pszClass, &p->m_clError);
    if (!pClass && !p->RaiseFatal()) return;
  }
  const bool bResult = bIsInstanceOf(Top(p), pClass);
  p->Pop();
  (p->m_pStackTop++)->SetBoolean(bResult);
}

// The object on top replaced by a value object holding the accessor of its
// member of that name.
void ReplaceTopByMemberName(CExecContext* p, const char16_t* pszName) noexcept {
  if (!pszName) return;
  SNamedMemberRecord record;
  record.pszName = pszName;
  if (!ObjectMemberToSlot(p, record, false)) p->RaiseFatal();
}

// Calls the method of the name on the current object, which is taken for
// the call. A failure is raised.
void CallCurrentObjectMethod(CExecContext* p, const char16_t* pszName, uint32_t nCallFlags) noexcept {
  SObjectHolder object = TakeObjectHolder(p->m_CurrentObject);
  const bool bDone = bCallMethodFromCode(p, &object, pszName, nCallFlags);
  // An instance held by reference gives its count back to the instance
  // itself (what its holder's release does), without the kinds' table.
  if (object.nKind == kHolderInstanceReference)
    CInstance::Release(static_cast<CInstance*>(TakeObjectHolder(object).pObject), 0, nullptr, p);
  else
    ReleaseObjectHolder(object, p);
  if (!bDone) p->RaiseFatal();
}

// The method name, the bytes not read, the method selector (the class's
// name lookup takes none) and the call flags of a late-bound call.
void CallMethodByNameOperands(CExecContext* p, const char16_t* pszName, uint32_t nSkipped) noexcept {
  if (!pszName) return;
  SkipOperand(p, nSkipped);
  SkipOperand(p, 4);
  CallCurrentObjectMethod(p, pszName, ReadU32(p));
}

// The primary name of the forms that give a second form first, checked
// as ReadCodeTextOperand checks it, and with the refusal raised.
const char16_t* ReadNameAfterSecondForm(CExecContext* p) noexcept {
  SkipOperand(p, 8);
  return ReadCodeTextOperand(p);
}
const char16_t* ReadNameAfterSecondFormOrRaise(CExecContext* p) noexcept {
  SkipOperand(p, 8);
  return ReadTextOperandOrRaise(p);
}

}  // namespace

namespace {

// Inline in both callers: a late-bound call from code meets it at each call.
[[gnu::always_inline]] inline bool bCallLate(CExecContext* p, SObjectHolder* pObject, const char16_t* pszName,
                                             uint32_t nCallFlags, bool bFromCode) noexcept {
  const bool bWithResult = (nCallFlags & kCallWithResultBit) != 0;
  const uint32_t nKind = pObject->nKind;
  if (nKind == kHolderInstanceReference && bNativeClassInstance(static_cast<CInstance*>(pObject->pObject)))
    return nCallElementOnObject(p, pObject, pszName, int32_t(nCountOnTop(p)), bWithResult, nCallFlags);
  if (nKind >= 1 && nKind <= kHolderInstanceReference)
    return bFromCode ? bCallClassMethodFromCode(p, pObject, pszName, nCallFlags)
                     : p->CallMethodByName(pObject, pszName, bWithResult, nCallFlags) != 0;
  const ManagedMethodCall pfnManaged = gpfnManagedMethod.load(std::memory_order_acquire);
  if (nKind == kHolderManagedObject && pfnManaged) return pfnManaged(p, pObject->pObject, pszName, bWithResult);
  SetVmError(&p->m_clError, kErrNotAnObject, u"");
  return false;
}

}  // namespace

bool bCallMethodByNameLate(CExecContext* p, SObjectHolder* pObject, const char16_t* pszName,
                           uint32_t nCallFlags) noexcept {
  return bCallLate(p, pObject, pszName, nCallFlags, false);
}

bool bCallMethodFromCode(CExecContext* p, SObjectHolder* pObject, const char16_t* pszName,
                         uint32_t nCallFlags) noexcept {
  return bCallLate(p, pObject, pszName, nCallFlags, true);
}

void InstallManagedMemberAccess(ManagedMemberAccess pfnAccess) noexcept {
  gpfnManagedMember.store(pfnAccess, std::memory_order_release);
}

void InstallManagedMethodCall(ManagedMethodCall pfnCall) noexcept {
  gpfnManagedMethod.store(pfnCall, std::memory_order_release);
}

// The own object is held as any object a slot names: by a reference of the
// current object's own, which its users give back with the holder.
void OpSelfToCurrent(CExecContext* p) noexcept { SelfToCurrent(p, p->pRunningSelf()); }

void OpEvalSelfToCurrent(CExecContext* p) noexcept {
  if (const CRunningCode* pCode = pEvaluatedCode(p)) SelfToCurrent(p, pOwnObjectOf(p, pCode));
}

void OpSlotToCurrent(CExecContext* p) noexcept {
  ReleaseObjectHolder(p->m_CurrentObject, p);
  CStackEntry& top = Top(p);
  const bool bDone = bSlotToObjectHolder(top, &p->m_CurrentObject, p, &p->m_clError);
  top.Clear(p);
  --p->m_pStackTop;
  if (!bDone) p->RaiseFatal();
}

void OpPushCurrent(CExecContext* p) noexcept {
  SObjectHolder object = TakeObjectHolder(p->m_CurrentObject);
  PushHeldObject(p, object);
  ReleaseObjectHolder(object, p);
}

void OpEvalPushSelf(CExecContext* p) noexcept {
  const CRunningCode* pCode = pEvaluatedCode(p);
  if (!pCode) return;
  const SObjectHolder* pSelf = pOwnObjectOf(p, pCode);
  PushHeldObject(p, pSelf ? *pSelf : SObjectHolder{});
}

void OpPushMemberByName(CExecContext* p) noexcept { PushCurrentObjectMember(p, ReadShortTextOperandOrRaise(p)); }
void OpPushMemberByName64(CExecContext* p) noexcept { PushCurrentObjectMember(p, ReadTextOperandOrRaise(p)); }
void OpPushMemberByName2(CExecContext* p) noexcept { PushCurrentObjectMember(p, ReadNameAfterSecondFormOrRaise(p)); }

void OpMemberByName(CExecContext* p) noexcept { AccessCurrentObjectMember(p, ReadShortTextOperandOrRaise(p)); }
void OpMemberByName64(CExecContext* p) noexcept { AccessCurrentObjectMember(p, ReadTextOperandOrRaise(p)); }
void OpMemberByName2(CExecContext* p) noexcept { AccessCurrentObjectMember(p, ReadNameAfterSecondFormOrRaise(p)); }

void OpInstanceOf(CExecContext* p) noexcept {
  const uint16_t nTypeCode = ReadU16(p);
  if (nTypeCode != kSlotClassInstance) return TestInstanceOf(p, nTypeCode, nullptr);
  if (const char16_t* pszClass = ReadTextOperandOrRaise(p)) TestInstanceOf(p, nTypeCode, pszClass);
}
void OpInstanceOf2(CExecContext* p) noexcept {
  const uint16_t nTypeCode = ReadU16(p);
  if (nTypeCode != kSlotClassInstance) return TestInstanceOf(p, nTypeCode, nullptr);
  if (const char16_t* pszClass = ReadNameAfterSecondFormOrRaise(p)) TestInstanceOf(p, nTypeCode, pszClass);
}

void OpPushStaticMember(CExecContext* p) noexcept {
  const char16_t* pszClass = ReadShortTextOperandOrRaise(p);
  const char16_t* pszMember = pszClass ? ReadShortTextOperandOrRaise(p) : nullptr;
  if (pszMember) AccessStaticMember(p, pszClass, pszMember);
}
void OpPushStaticMember64(CExecContext* p) noexcept {
  const char16_t* pszClass = ReadTextOperandOrRaise(p);
  const char16_t* pszMember = pszClass ? ReadTextOperandOrRaise(p) : nullptr;
  if (pszMember) AccessStaticMember(p, pszClass, pszMember);
}

// The static member of the evaluated procedure's class (the class its code
// is the element of), pushed as a value-object reference: no access-mode
// byte follows.
void OpEvalPushStaticMember(CExecContext* p) noexcept {
  const CRunningCode* pCode = pEvaluatedCode(p);
  if (!pCode) return;
  const char16_t* pszMember = ReadTextOperandOrRaise(p);
  if (!pszMember) return;
  const char16_t* pszClass = pCode->m_pBlock->elementName.c_str();
  CClassDescription* pClass = pClassByQualifiedName(p, nullptr, pszClass, &p->m_clError);
  CVariable* pVariable = pClass ? pNewStaticMemberRef(p, pClass, nullptr, pszMember, &p->m_clError) : nullptr;
  if (!pVariable || !bPushValueObject(p, pVariable)) p->RaiseError(&p->m_clError);
}

void OpTopMemberByName(CExecContext* p) noexcept { ReplaceTopByMemberName(p, ReadShortTextOperandOrRaise(p)); }
void OpTopMemberByName64(CExecContext* p) noexcept { ReplaceTopByMemberName(p, ReadTextOperandOrRaise(p)); }
void OpTopMemberByName2(CExecContext* p) noexcept { ReplaceTopByMemberName(p, ReadNameAfterSecondFormOrRaise(p)); }

void OpCallMethodByName(CExecContext* p) noexcept { CallMethodByNameOperands(p, ReadShortTextOperandOrRaise(p), 0); }
void OpCallMethodByName64(CExecContext* p) noexcept { CallMethodByNameOperands(p, ReadTextOperandOrRaise(p), 0); }
void OpCallMethodByName41(CExecContext* p) noexcept { CallMethodByNameOperands(p, ReadShortTextOperandOrRaise(p), 28); }

bool bMemberByNameInPlace(CExecContext* p, CInstance* pInstance, OpcodeFn pfnNext) noexcept {
  struct SForm {
    OpcodeFn pfnHandler;
    const char16_t* (*pfnName)(CExecContext*) noexcept;
    bool bAssign;
  };
  static const SForm kForms[] = {
      {OpPushMemberByName, ReadShortCodeTextOperand, false},  {OpPushMemberByName64, ReadCodeTextOperand, false},
      {OpPushMemberByName2, ReadNameAfterSecondForm, false}, {OpMemberByName, ReadShortCodeTextOperand, true},
      {OpMemberByName64, ReadCodeTextOperand, true},           {OpMemberByName2, ReadNameAfterSecondForm, true},
  };
  const uint8_t* pForm = p->m_pCodeInstance->m_pIp;
  for (const SForm& form : kForms) {
    if (form.pfnHandler != pfnNext) continue;
    ++p->m_pCodeInstance->m_pIp;
    // A name that is no text of the code is left to the handler, which
    // refuses it.
    const char16_t* pszName = form.pfnName(p);
    SPlainMember member;
    if (!pszName || !bPlainMember(pInstance, nullptr, pszName, &member) ||
        (form.bAssign && !bAssignsOwnType(p, member))) {
      p->m_pCodeInstance->m_pIp = pForm;
      return false;
    }
    if (form.bAssign)
      AssignPlainMember(p, member);
    else
      PushPlainMember(p, member);
    return true;
  }
  return false;
}
