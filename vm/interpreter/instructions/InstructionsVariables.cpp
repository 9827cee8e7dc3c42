// Variable access and variable references: locals by index (with fast
// forms that read the storage of scalar types directly), a local made the
// current object, globals of the project's variable store, and reference
// slots that later instructions read, assign, step or swap.
#include <cstdlib>

#include "common/strings/CRefString.h"
#include "common/text/WideText.h"
#include "vm/interpreter/declarations/CodeVariables.h"
#include "vm/variables/model/CurrentObject.h"
#include "vm/interpreter/project/GlobalStore.h"
#include "vm/interpreter/loop/HotPaths.h"
#include "vm/interpreter/instances/InstanceSwap.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/loop/OpcodeLabels.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/members/MembersInPlace.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/interpreter/slots/SlotLoader.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint16_t kReferenceSlot = kSlotVariableRef;
constexpr uint32_t kPlaceScopeSubOperation = 19;

// The local of the operand; null with the error set when the code has none.
CVariable* pLocalAt(CExecContext* p) noexcept { return pLocalOrError(p, ReadU16(p)); }

// Raises the error of a missing local; a push form pushes an empty slot in
// place of the value when the code goes on.
void RaiseMissingLocal(CExecContext* p, bool bPush) noexcept {
  if (p->RaiseError(&p->m_clError) && bPush) (p->m_pStackTop++)->SetEmpty();
}

template <class T>
T* pStorageOf(CVariable* pVariable) noexcept {
  return static_cast<T*>(pVariable->m_pStorage);
}

// The variable a reference slot designates (the slot keeps its reference):
// any variable object, such as a member a path found on another object.
// The variable a reference holds: a reference slot, or a value-object slot
// (as the member services hand out); null for a slot of another kind.
IVariable* pReferenced(const CStackEntry& slot) noexcept {
  const uint16_t nKind = slot.nKind();
  return nKind == kReferenceSlot || nKind == kSlotValueObject ? static_cast<IVariable*>(slot.pPointer()) : nullptr;
}

bool bRead(CExecContext* p, IVariable* pVariable, CStackEntry* pOut) noexcept {
  return pVariable->bGetPropriete(pOut, p, &p->m_clError, 0);
}
bool bAssign(CExecContext* p, IVariable* pVariable, const CStackEntry& value) noexcept {
  return pVariable->bSetPropriete(value, p, &p->m_clError, 0);
}

void PushReference(CExecContext* p, CVariable* pVariable) noexcept {
  SetVariableSlot(p->m_pStackTop++, pVariable, kReferenceSlot);
}

// 80-bit two's-complement addition (currency units of 1/1,000,000).
void AddCurrency(uint8_t* pValue, const uint8_t (&delta)[10]) noexcept {
  unsigned nCarry = 0;
  for (int i = 0; i < 10; ++i) {
    const unsigned nSum = unsigned(pValue[i]) + delta[i] + nCarry;
    pValue[i] = uint8_t(nSum);
    nCarry = nSum >> 8;
  }
}
constexpr uint8_t kCurrencyOne[10] = {0x40, 0x42, 0x0F, 0, 0, 0, 0, 0, 0, 0};
constexpr uint8_t kCurrencyMinusOne[10] = {0xC0, 0xBD, 0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// The local's own read, pushed (also when a typed push declined the local);
// a missing local raises its error.
void PushVariableValue(CExecContext* p, CVariable* pVariable) noexcept {
  if (!pVariable) return RaiseMissingLocal(p, true);
  if (bRead(p, pVariable, p->m_pStackTop) || p->RaiseError(&p->m_clError)) ++p->m_pStackTop;
}
void PushLocalValue(CExecContext* p) noexcept { PushVariableValue(p, pLocalAt(p)); }

// The typed text pushes: the text of a local of the form's code; any other
// local is read through the variable.
void PushLocalText(CExecContext* p, uint16_t nCode) noexcept {
  CVariable* pVariable = pLocalAt(p);
  if (!hot::bTypedLocal(pVariable, nCode)) return PushVariableValue(p, pVariable);
  CStackEntry& slot = *p->m_pStackTop++;
  if (pVariable->m_type.nParameters() != 0) {
    CRefString text;
    if (nCode == 16) {
      // The storage may lie at an odd address.
      char16_t* pszCopy = pszDupWideUnaligned(pVariable->m_pStorage);
      text.nAssignWideZ(pszCopy ? pszCopy : u"");
      std::free(pszCopy);
    } else
      text.nAssignAnsi(pStorageOf<const char>(pVariable), -1);
    slot.SetString(text, nCode);
  } else {
    bLoadRaw(&slot, pVariable->m_pStorage, nCode);
  }
}

// Pops a reference without clearing it: the caller releases the variable.
// A slot that designates no variable (left by a failed lookup that the
// error handling let pass) is popped and cleared, with error 1017 set.
IVariable* pPopReference(CExecContext* p) noexcept {
  CStackEntry& slot = *--p->m_pStackTop;
  IVariable* pVariable = pReferenced(slot);
  if (pVariable) return pVariable;
  ClearIfOwned(p, slot);
  SetVmError(&p->m_clError, kErrNoVariableOfName, u"");
  return nullptr;
}

void AssignThroughReference(CExecContext* p, bool (*pfnAssign)(CExecContext*, IVariable*, CStackEntry&)) noexcept {
  IVariable* pVariable = pPopReference(p);
  if (!pVariable) {
    if (p->RaiseError(&p->m_clError)) p->Pop();
    return;
  }
  CStackEntry& value = Top(p);
  const bool bDone = pfnAssign(p, pVariable, value);
  pVariable->Release();
  if (!bDone && !p->RaiseError(&p->m_clError)) return;
  p->Pop();
}

bool bAssignValue(CExecContext* p, IVariable* pVariable, CStackEntry& value) noexcept {
  return bAssign(p, pVariable, value);
}
bool bAddValue(CExecContext* p, IVariable* pVariable, CStackEntry& value) noexcept {
  value.nDereference(0, p, &p->m_clError);
  return pVariable->bAddAssign(value, p, &p->m_clError);
}
bool bSubtractValue(CExecContext* p, IVariable* pVariable, CStackEntry& value) noexcept {
  value.nDereference(0, p, &p->m_clError);
  return pVariable->bSubtractAssign(value, p, &p->m_clError);
}

void StepThroughReference(CExecContext* p, bool bUp) noexcept {
  IVariable* pVariable = pPopReference(p);
  if (!pVariable) {
    p->RaiseError(&p->m_clError);
    return;
  }
  const bool bDone = bUp ? pVariable->bIncrement(p, &p->m_clError) : pVariable->bDecrement(p, &p->m_clError);
  pVariable->Release();
  if (!bDone) p->RaiseError(&p->m_clError);
}

// A multiple value becomes its first element (empty when it has none).
void TakeFirstValue(CExecContext* p, CStackEntry& slot) noexcept {
  if (slot.nKind() != kSlotMultipleValues) return;
  CStackEntry first{};
  first.SetEmpty();
  auto* pElements = slot.Get<CStackEntry*>();
  if (pElements && slot.Get<uint32_t>(4) > 0) first.Move(pElements[0]);
  slot.Clear(p);
  slot.Move(first);
}

// How two variables exchange their values.
enum ESwapForm { kSwapStorages, kSwapInstanceContents, kSwapValues };
constexpr uint16_t kClassInstanceCode = 37;
constexpr uint16_t kObjectReferenceCode = 111;
constexpr uint32_t kClassInstanceStorage = 12;
constexpr uint32_t kSwapReadMode = 4;

ESwapForm nSwapForm(IVariable* pA, IVariable* pB) noexcept {
  if (pA->nGetKind() != kVariableKindPlain || pB->nGetKind() != kVariableKindPlain) return kSwapValues;
  const CValueType& a = static_cast<CVariable*>(pA)->m_type;
  const CValueType& b = static_cast<CVariable*>(pB)->m_type;
  const uint16_t nCode = a.nCode() & 0xfeff;
  if (nCode != (b.nCode() & 0xfeff) || a.nParameters() != b.nParameters())
    return kSwapValues;
  if (nCode == kClassInstanceCode) return kSwapStorages;
  return nCode == kObjectReferenceCode ? kSwapInstanceContents : kSwapValues;
}

void SwapInstanceStorages(CVariable* pA, CVariable* pB) noexcept {
  uint8_t abHeld[kClassInstanceStorage];
  std::memcpy(abHeld, pA->m_pStorage, kClassInstanceStorage);
  std::memcpy(pA->m_pStorage, pB->m_pStorage, kClassInstanceStorage);
  std::memcpy(pB->m_pStorage, abHeld, kClassInstanceStorage);
}

// The instructions that a global access carries out in one step with it.
enum : uint8_t { kFusedRead = 36, kFusedAssign = 37, kFusedIncrement = 38, kFusedDecrement = 39 };

// Going on after a failed fused access: the stack as the access's success
// would leave it (an empty value in place of a read).
void LeaveStackAsAccessed(CExecContext* p, uint8_t nNext) noexcept {
  if (nNext == kFusedRead) (p->m_pStackTop++)->SetEmpty();
  if (nNext == kFusedAssign) p->Pop();
}

// The typed pushes: the bytes of a local of the form's code, as a value of
// that code.
void PushLocalFixed(CExecContext* p, uint32_t nBytes, uint16_t nCode) noexcept {
  CRunningCode& code = *p->m_pCodeInstance;
  if (hot::bPushLocalFixed(code, code.m_pIp, p->m_pStackTop, nBytes, nCode)) return;
  PushLocalValue(p);
}

// The local's own increment or decrement (also when a typed step declined
// the local); a missing local raises its error.
void StepLocalVariable(CExecContext* p, CVariable* pVariable, bool bUp) noexcept {
  const bool bDone =
      pVariable && (bUp ? pVariable->bIncrement(p, &p->m_clError) : pVariable->bDecrement(p, &p->m_clError));
  if (!bDone) p->RaiseError(&p->m_clError);
}

void StepLocalInt32(CExecContext* p, bool bUp) noexcept {
  CRunningCode& code = *p->m_pCodeInstance;
  if (hot::bStepLocalInt32(code, code.m_pIp, bUp ? 1 : uint32_t(-1))) return;
  StepLocalVariable(p, pLocalAt(p), bUp);
}

// A typed step on the storage of a local of code nCode; any other local
// takes its own step.
template <class Step>
void StepTypedLocal(CExecContext* p, uint16_t nCode, bool bUp, Step step) noexcept {
  CVariable* pVariable = pLocalAt(p);
  if (hot::bTypedLocal(pVariable, nCode)) return step(pVariable->m_pStorage);
  StepLocalVariable(p, pVariable, bUp);
}

void StepLocalReal8(CExecContext* p, bool bUp) noexcept {
  StepTypedLocal(p, 12, bUp, [bUp](void* pStorage) {
    double d;
    std::memcpy(&d, pStorage, 8);
    d += bUp ? 1.0 : -1.0;
    std::memcpy(pStorage, &d, 8);
  });
}

void StepLocalCurrency(CExecContext* p, bool bUp) noexcept {
  StepTypedLocal(p, 10, bUp, [bUp](void* pStorage) {
    AddCurrency(static_cast<uint8_t*>(pStorage), bUp ? kCurrencyOne : kCurrencyMinusOne);
  });
}

void PushLocalReference(CExecContext* p) noexcept {
  CVariable* pVariable = pLocalAt(p);
  if (!pVariable) return RaiseMissingLocal(p, true);
  PushReference(p, pVariable);
}

}  // namespace

void OpInitVar(CExecContext* p) noexcept {
  const uint16_t i = ReadU16(p);
  if (!bStackHoldsOperands(p, 1)) return;
  CStackEntry& value = Top(p);
  TakeFirstValue(p, value);
  CRunningCode& code = *p->m_pCodeInstance;
  if (!bInitCodeVariable(code, i, value, p, pVariableHolder(code, p)) && !p->RaiseError(&p->m_clError)) return;
  p->Pop();
}

void OpPushLocal(CExecContext* p) noexcept {
  CRunningCode& code = *p->m_pCodeInstance;
  if (hot::bPushLocal(code, code.m_pIp, p->m_pStackTop)) return;
  PushLocalValue(p);
}

void OpPushLocalInt32(CExecContext* p) noexcept { PushLocalFixed(p, 4, 8); }
void OpPushLocalReal8(CExecContext* p) noexcept { PushLocalFixed(p, 8, 12); }
void OpPushLocalCurrency(CExecContext* p) noexcept { PushLocalFixed(p, 10, 10); }

void OpPushLocalAnsi(CExecContext* p) noexcept { PushLocalText(p, 19); }
void OpPushLocalString(CExecContext* p) noexcept { PushLocalText(p, 16); }

void OpStoreLocal(CExecContext* p) noexcept {
  CRunningCode& code = *p->m_pCodeInstance;
  if (hot::bStoreLocal(code, code.m_pIp, p->m_pStackTop)) return;
  CVariable* pVariable = pLocalAt(p);
  if (!(pVariable && bAssign(p, pVariable, Top(p))) && !p->RaiseError(&p->m_clError)) return;
  p->Pop();
}

void OpCopyLocal(CExecContext* p) noexcept {
  const uint16_t nSource = ReadU16(p);
  const uint16_t nTarget = ReadU16(p);
  CVariable* pSource = pLocalOrError(p, nSource);
  CVariable* pTarget = pSource ? pLocalOrError(p, nTarget) : nullptr;
  if (!pTarget) return RaiseMissingLocal(p, false);
  if (!bRead(p, pSource, p->m_pStackTop) && !p->RaiseError(&p->m_clError)) return;
  ++p->m_pStackTop;
  if (!bAssign(p, pTarget, Top(p)) && !p->RaiseError(&p->m_clError)) return;
  p->Pop();
}

void OpIncLocal(CExecContext* p) noexcept { StepLocalVariable(p, pLocalAt(p), true); }
void OpDecLocal(CExecContext* p) noexcept { StepLocalVariable(p, pLocalAt(p), false); }

void OpIncLocalInt32(CExecContext* p) noexcept { StepLocalInt32(p, true); }
void OpDecLocalInt32(CExecContext* p) noexcept { StepLocalInt32(p, false); }

void OpIncLocalReal8(CExecContext* p) noexcept { StepLocalReal8(p, true); }
void OpDecLocalReal8(CExecContext* p) noexcept { StepLocalReal8(p, false); }

void OpIncLocalCurrency(CExecContext* p) noexcept { StepLocalCurrency(p, true); }
void OpDecLocalCurrency(CExecContext* p) noexcept { StepLocalCurrency(p, false); }

void OpRefLocal(CExecContext* p) noexcept { PushLocalReference(p); }

void OpRefLocalWide(CExecContext* p) noexcept {
  SkipOperand(p, 4);
  PushLocalReference(p);
}

// A variable of the code that an object record (installed by a component
// through the context's scope records) designates: word 0 is the record's
// header, word 1 its code. No record, or no such variable, fails with the
// invalid-instruction error rather than with whatever error is pending.
void OpPushScopeVariable(CExecContext* p) noexcept {
  const uint8_t nSub = ReadU8(p);
  const uint16_t i = ReadU16(p);
  if (nSub > 1) {
    RaiseNewFeature(p, kPlaceScopeSubOperation);
    return;
  }
  void* const* ppRecord = static_cast<void* const*>(nSub == 0 ? p->m_pObjectRecord : p->m_pObjectRecord2);
  const CRunningCode* pCode = ppRecord ? static_cast<const CRunningCode*>(ppRecord[1]) : nullptr;
  CVariable* pVariable = pCode ? pCode->pLocalOrNull(i) : nullptr;
  if (!pVariable) {
    SetVmError(&p->m_clError, kErrInvalidInstruction);
    p->RaiseFatal();
    return;
  }
  PushReference(p, pVariable);
}

void OpDeref(CExecContext* p) noexcept {
  CStackEntry& top = Top(p);
  IVariable* pVariable = pReferenced(top);
  if (!pVariable) return;
  const bool bDone = bRead(p, pVariable, &top);
  pVariable->Release();
  if (bDone) return;
  top.m_type = CValueType();
  top.m_nOwns = 0;
  p->RaiseFatal();
}

void OpAssignRef(CExecContext* p) noexcept { AssignThroughReference(p, bAssignValue); }
void OpAddAssignRef(CExecContext* p) noexcept { AssignThroughReference(p, bAddValue); }
void OpSubAssignRef(CExecContext* p) noexcept { AssignThroughReference(p, bSubtractValue); }
void OpIncRef(CExecContext* p) noexcept { StepThroughReference(p, true); }
void OpDecRef(CExecContext* p) noexcept { StepThroughReference(p, false); }

// A plain member the next instruction reaches on the usable instance, or a
// method call after its arguments' pushes, run at once (MembersInPlace.h),
// the next handler read once.
namespace {
bool bNextInPlace(CExecContext* p, CInstance* pInstance) noexcept {
  const uint8_t nNext = nOpcodeOf(p->m_pCodeInstance->m_pIp);
  // A push starts no member form: it may start the arguments of a method call.
  if (bArgumentPushOpcode(nNext)) return bMethodCallInPlace(p, pInstance);
  const OpcodeFn pfnNext = p->m_pOpcodeTable[nNext].pfnHandler;
  return (bMayReachMemberInPlace(pfnNext) &&
          (bMemberByOffsetInPlace(p, pInstance, pfnNext) || bMemberByNameInPlace(p, pInstance, pfnNext))) ||
         bMethodCallInPlace(p, pInstance);
}
}  // namespace

// The local's instance is made current for the next instruction, which
// consumes it; a plain member reached by offset or by name on it is
// accessed at once, the local keeping the instance alive meanwhile (not
// under the debugger, where every instruction runs on its own).
void OpLocalToCurrentObject(CExecContext* p) noexcept {
  CVariable* pLocal = pLocalAt(p);
  if (!pLocal) return RaiseMissingLocal(p, false);
  // A holder without an object has nothing to release.
  if (p->m_CurrentObject.pObject)
    ReleaseObjectHolder(p->m_CurrentObject, p);
  else
    p->m_CurrentObject = SObjectHolder{};
  CInstance* pInstance = pPlainNamedInstance(*pLocal);
  if (pInstance &&
      (pInstance->bPlainlyUsable() || CInstance::nCheckObjectValid(pInstance, 0, nullptr, nullptr) == kInstanceUsable)) {
    if (!p->m_pCodeInstance->m_bDebugging && bNextInPlace(p, pInstance)) return;
    // The instance was found usable: it is held as the local's own road
    // would hold it, without that road's second look.
    return UsableInstanceToObjectHolder(pInstance, &p->m_CurrentObject);
  }
  if (!pLocal->bToCurrentObject(&p->m_CurrentObject, p, &p->m_clError)) p->RaiseError(&p->m_clError);
}

// Exchanges the values of two variables: class-instance storages directly,
// the contents of the instances two object references designate, or else
// the values through two temporary slots.
void OpSwapRefs(CExecContext* p) noexcept {
  CStackEntry& slotA = Top(p, 1);
  CStackEntry& slotB = Top(p);
  IVariable* pA = pReferenced(slotA);
  IVariable* pB = pReferenced(slotB);
  if (!pA || !pB) {
    p->PopN(2);
    SetVmError(&p->m_clError, kErrNoVariableOfName, u"");
    p->RaiseError(&p->m_clError);
    return;
  }
  // The references pass from the slots to this handler.
  slotA.SetEmpty();
  slotB.SetEmpty();
  bool bDone = true;
  switch (nSwapForm(pA, pB)) {
    case kSwapStorages: SwapInstanceStorages(static_cast<CVariable*>(pA), static_cast<CVariable*>(pB)); break;
    case kSwapInstanceContents:
      bDone = bSwapInstances(p, pA->pGetObject(), pB->pGetObject(), &p->m_clError);
      break;
    default:
      bDone = pB->bGetPropriete(&slotA, p, &p->m_clError, kSwapReadMode) &&
              pA->bGetPropriete(&slotB, p, &p->m_clError, kSwapReadMode) && bAssign(p, pB, slotB) &&
              bAssign(p, pA, slotA);
      break;
  }
  pA->Release();
  pB->Release();
  p->PopN(2);
  if (!bDone) p->RaiseError(&p->m_clError);
}

void OpGlobalAccess(CExecContext* p) noexcept {
  const uint8_t a = ReadU8(p);
  const uint16_t d = ReadU16(p);
  SkipOperand(p, 2);
  CVariable* pVariable = p->m_pGlobalStore ? p->m_pGlobalStore->pFindGlobal(p, a, d, &p->m_clError) : nullptr;
  const uint8_t nNext = *p->m_pCodeInstance->m_pIp;
  const bool bFused = nNext >= kFusedRead && nNext <= kFusedDecrement;
  if (!pVariable) {
    if (!p->m_pGlobalStore) SetVmError(&p->m_clError, kErrNoVariableOfName, u"");
    if (!p->RaiseFatal()) return;
    if (!bFused) {
      (p->m_pStackTop++)->SetEmpty();
      return;
    }
    ++p->m_pCodeInstance->m_pIp;
    LeaveStackAsAccessed(p, nNext);
    return;
  }
  bool bDone = true;
  switch (nNext) {
    case kFusedRead:
      bDone = bRead(p, pVariable, p->m_pStackTop);
      if (bDone) ++p->m_pStackTop;
      break;
    case kFusedAssign:
      bDone = bAssign(p, pVariable, Top(p));
      if (bDone) p->Pop();
      break;
    case kFusedIncrement: bDone = pVariable->bIncrement(p, &p->m_clError); break;
    case kFusedDecrement: bDone = pVariable->bDecrement(p, &p->m_clError); break;
    default: PushReference(p, pVariable); return;
  }
  ++p->m_pCodeInstance->m_pIp;
  if (!bDone && p->RaiseFatal()) LeaveStackAsAccessed(p, nNext);
}
