// Opcode 7, the service instruction: its first operand byte selects one of
// the operations that have no opcode of their own. This file holds the
// dispatch and the operations on the code's own flow and stack; the named
// values and named arguments are in ServiceNamedValues.cpp, the arguments
// by position in ServiceArguments.cpp.
#include <cstdlib>
#include <new>

#include "common/heapstrings/HeapString.h"
#include "common/values/CTypedValue.h"
#include "common/strings/CRefString.h"
#include "vm/interpreter/instances/AttachedInstances.h"
#include "vm/interpreter/calls/CallEntries.h"
#include "vm/interpreter/events/EventHandlers.h"
#include "vm/interpreter/loops/ForLoops.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/events/PendingKeys.h"
#include "vm/interpreter/procedures/ProcedureCallbacks.h"
#include "vm/interpreter/calls/PropertyCalls.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/interpreter/operators/SeparatorJoins.h"
#include "vm/interpreter/service/ServiceClassOperations.h"
#include "vm/interpreter/service/ServiceClassesByName.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/interpreter/service/ServiceOperations.h"
#include "vm/interpreter/service/ServiceThreadRecords.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Errors of the service operations.
enum : uint32_t {
  kErrElementOutsideConfiguration = 1126,
  kErrNoSwitchValue = 1176,
  kErrNoJumpEntry = 1148,
  kErrNotAnObject = 1149,
};
// The slot code of a list of typed values.
constexpr uint16_t kCodeTypedValueList = 83;
// The place number of the new-feature error of an unknown operation.
constexpr uint32_t kPlaceUnknownService = 45;

// 0 and 1: the top, as a UTF-16 text, becomes the pending key.
void PendingKey(CExecContext* p, bool bHandleNow) noexcept {
  if (!bSetPendingKey(p, Top(p))) {
    p->RaiseFatal();
    return;
  }
  p->Pop();
  if (bHandleNow) p->HandlePendingKey();
}

// 5 and 17: a language element that the current configuration lacks.
void ElementOutsideConfiguration(CExecContext* p, bool bWide) noexcept {
  const uint32_t nIdentity = ReadU32(p);
  if (bWide) SkipOperand(p, 4);
  SetVmError(&p->m_clError, kErrElementOutsideConfiguration, nIdentity, u"");
  p->m_clError.AddText(bWide ? u"IS_ERREUR_ELEMENT_HORS_CONFIG_64" : u"IS_ERREUR_ELEMENT_HORS_CONFIG_32");
  p->RaiseFatal();
}

// 6 and 7: the countdown of the running code.
void StartCountdown(CExecContext* p) noexcept {
  const uint32_t nStart = ReadU32(p);
  CRunningCode& code = *p->m_pCodeInstance;
  if (code.m_nCountdown == 0) code.m_nCountdown = int32_t(nStart);
}
void CountDown(CExecContext* p) noexcept {
  const int32_t nOffset = ReadS32(p);
  CRunningCode& code = *p->m_pCodeInstance;
  if (code.m_bCountdownDirective && --code.m_nCountdown == 0) JumpBy(p, nOffset);
}

// 29 and 34: an invalid instruction, with a detail line for 34 (none when
// its operand names no text of the code).
void InvalidInstruction(CExecContext* p, bool bWithText) noexcept {
  const char16_t* pszText = bWithText ? ReadCodeTextOperand(p) : nullptr;
  SetVmError(&p->m_clError, kErrInvalidInstruction);
  if (pszText) p->m_clError.AddText(pszText);
  p->RaiseError(&p->m_clError);
}

// 50: a jump through a table of n + 1 offsets counted from the table's
// start; the last entry is taken for a value outside 1 to n.
void ComputedJump(CExecContext* p) noexcept {
  int32_t nValue = 0;
  if (!p->bGetInt32At(0, &nValue)) {
    p->RaiseFatal();
    return;
  }
  p->Pop();
  const uint32_t nCount = ReadU32(p);
  const uint8_t* pTable = p->m_pCodeInstance->m_pIp;
  // The table's entries and its default entry, inside the code.
  const SCodeBlock& block = *p->m_pCodeInstance->m_pBlock;
  if (nCount >= block.nSize / 4 || !bCodeHolds(block, pTable, 4 * (nCount + 1))) {
    RaiseInvalidInstruction(p);
    return;
  }
  const uint32_t nEntry = nValue >= 1 && uint32_t(nValue) <= nCount ? uint32_t(nValue) - 1 : nCount;
  int32_t nOffset;
  std::memcpy(&nOffset, pTable + 4 * size_t(nEntry), sizeof nOffset);
  if (nOffset == 0) {
    SkipOperand(p, 4 * (nCount + 1));
    SetVmError(&p->m_clError, kErrNoJumpEntry, nValue, nCount);
    p->RaiseFatal();
    return;
  }
  JumpFrom(p, pTable, nOffset);
}

// 64: the value of the innermost switch block, else the call's result.
void PushSwitchOrResult(CExecContext* p) noexcept {
  const CStackEntry* pSource = p->m_pCodeInstance->m_pSwitchValue;
  if (!pSource || pSource->nCode() == 0) pSource = p->m_pArgBase;
  if (!pSource || pSource->nCode() == 0) {
    SetVmError(&p->m_clError, kErrNoSwitchValue);
    p->RaiseFatal();
    return;
  }
  p->m_pStackTop->Duplicate(*pSource);
  ++p->m_pStackTop;
  if (!p->bCheckStackEnd(&p->m_clError)) p->RaiseFatal();
}

void EnsureRoom(CExecContext* p) noexcept {
  if (p->nEnsureStackRoom(ReadU32(p)) != 0) p->RaiseFatal();
}

// 20 to 23 and 28: the joins with a separator; the operands are popped
// and a failed join is raised without promotion.
void JoinOnStack(CExecContext* p, uint8_t nOperation) noexcept {
  bool bDone = false;
  uint32_t nPopped = 0;
  switch (nOperation) {
    case 21: bDone = PrefixWithSeparator(p, Top(p, 1), Top(p)), nPopped = 1; break;
    case 22: bDone = JoinWithSeparator(p, Top(p, 2), Top(p, 1), Top(p)), nPopped = 2; break;
    case 23: bDone = SuffixWithSeparator(p, Top(p, 1), Top(p)), nPopped = 1; break;
  }
  p->PopN(nPopped);
  if (!bDone) p->RaiseError(&p->m_clError);
}
void JoinOnMember(CExecContext* p, bool bWithValue) noexcept {
  const CStackEntry& object = Top(p);
  const uint16_t nKind = object.nKind();
  auto* pMember = static_cast<IVariable*>(object.pPointer());
  bool bDone = false;
  if ((nKind == kSlotValueObject || nKind == kSlotVariableRef) && pMember)
    bDone = AppendWithSeparatorToMember(p, pMember, Top(p, bWithValue ? 2 : 1), bWithValue ? &Top(p, 1) : nullptr);
  else
    SetVmError(&p->m_clError, kErrSlotNotReadable);
  p->PopN(bWithValue ? 3 : 2);
  if (!bDone) p->RaiseError(&p->m_clError);
}

// 31: a counted loop with step 1 starts from the value on top; its loop
// word goes into the loop state.
void StartCountedLoop(CExecContext* p) noexcept {
  const uint32_t nWord = ReadU32(p);
  SkipOperand(p, 4);
  int32_t nStart = 0;
  if (!p->bGetInt32At(0, &nStart)) {
    p->RaiseFatal();
    return;
  }
  --p->m_pStackTop;
  p->SaveLoopState();
  SLoopState& s = p->m_clLoopState;
  s.nCounter = nStart;
  s.pCounter = &s.nCounter;
  s.nStep = 1;
  s.pStep = &s.nStep;
  s.nOperand = nWord;
}
// 32 and 33: the next pass, with step 1 or the step on top and the limit
// below it; at the end the enclosing loop's state comes back and the exit
// offset is taken.
void NextCountedPass(CExecContext* p, bool bWithStep) noexcept {
  const int32_t nExit = ReadS32(p);
  if (bWithStep ? bLoopPassWithStepAndLimit(p) : bLoopPassWithLimit(p)) return;
  p->RestoreLoopState();
  JumpBy(p, nExit);
}

// 4: the n top slots become a list of typed values (code 83), in stack
// order.
void MakeTypedValueList(CExecContext* p) noexcept {
  const uint32_t n = ReadU32(p);
  if (!bStackHoldsOperands(p, n)) return;
  CValueArray list{n ? static_cast<CTypedValue*>(std::malloc(n * sizeof(CTypedValue))) : nullptr, 0};
  if (n && !list.pElements) {
    SetVmError(&p->m_clError, kErrNoMemory);
    p->RaiseFatal();
    return;
  }
  CStackEntry* pFirst = p->m_pStackTop - n;
  bool bDone = true;
  for (; list.nCount < n && bDone; ++list.nCount) {
    new (&list.pElements[list.nCount]) CTypedValue();
    bDone = pFirst[list.nCount].bToTypedValue(&list.pElements[list.nCount], 0, p, &p->m_clError);
  }
  p->PopN(n);
  (p->m_pStackTop++)->SetRaw(kCodeTypedValueList, &list, sizeof list, 1);
  if (!bDone) {
    p->Pop();
    p->RaiseFatal();
  }
}

// 52 and 53: the object on top (a value object, or the variable a
// reference designates) takes the slot below it: 52 ("<=") copies it, the
// slot prepared first; 53 ("<-") shares it.
void AssignToValueObject(CExecContext* p, bool bCopy) noexcept {
  CStackEntry object = Top(p);
  --p->m_pStackTop;
  const uint16_t nKind = object.nKind();
  auto* pObject =
      nKind == kSlotValueObject || nKind == kSlotVariableRef ? static_cast<IVariable*>(object.pPointer()) : nullptr;
  CStackEntry& value = Top(p);
  bool bDone = false;
  if (!pObject) {
    SetVmError(&p->m_clError, kErrNotAnObject);
  } else if (!bCopy || bPrepareValue(&value, p, &p->m_clError, 0, nullptr)) {
    bDone = bCopy ? pObject->bSetFromVariant(value, p, &p->m_clError)
                  : pObject->bSetByReference(value, p, &p->m_clError);
  }
  if (object.m_nOwns) object.Clear(p);
  p->Pop();
  if (!bDone) p->RaiseError(&p->m_clError);
}

// 14 and 70: the code after the guard checks an assertion; it is jumped
// over unless assertions apply. 51: the code kept for debugging runs only
// with its option bit.
bool bAssertionsApply(CExecContext* p) noexcept {
  const SInterpreterHooks& hooks = InterpreterHooks();
  const bool bOn = hooks.bAssertionsOn && hooks.bAssertionsOn();
  return bOn && (!(hooks.nOptionWord & kOptionForcedAssertionsOnly) || p->m_bForceAssertions);
}
void AssertionGuard(CExecContext* p, bool bAlsoDebugCode) noexcept {
  const int32_t nOffset = ReadS32(p);
  const bool bDebugCode = (InterpreterHooks().nOptionWord & kOptionDebugCode) != 0;
  if (!bAssertionsApply(p) || (bAlsoDebugCode && bDebugCode)) JumpBy(p, nOffset);
}
void DebugCodeGuard(CExecContext* p) noexcept {
  const int32_t nOffset = ReadS32(p);
  if (!(InterpreterHooks().nOptionWord & kOptionDebugCode)) JumpBy(p, nOffset);
}

// 2 and 16: the address native code calls to run the named procedure.
void PushProcedureCallback(CExecContext* p, bool bWide) noexcept {
  const uint32_t nName = ReadU32(p);
  if (bWide) SkipOperand(p, 4);
  const char16_t* pszName = nullptr;
  if (!bCodeTextOrNone(p, nName, &pszName)) return;
  const uintptr_t nAddress = pNewProcedureCallback(p, pszName);
  if (!p->bPushInt32(int32_t(nAddress), &p->m_clError)) p->RaiseFatal();
}

// 3: a handler procedure attached to an event of a sub-element, as opcode
// 155 of the base table does.
void AttachEventHandler(CExecContext* p) noexcept {
  p->m_bLineCheck = false;
  OpAddElementHandler(p);
}

void Stop(CExecContext* p) noexcept {
  p->RaiseState(kStateStopped);
}

// 60: a reference on top is read first, then the member path is taken on
// its value; a failed read skips the path's operands and is raised.
void MemberPathOfReadValue(CExecContext* p) noexcept {
  CStackEntry& top = Top(p);
  if (top.nCode() != kSlotValueObject || bReadValueObject(&top, 0, p, &p->m_clError)) return OpMemberPath(p);
  SkipOperand(p, 8);  // the name, not read
  SkipOperand(p, uint32_t(ReadU8(p)) * 2);
  p->RaiseFatal();
}

// The fixed slots a service operation takes from the top (0 for those
// that take none or check their own).
uint32_t nServiceOperands(uint8_t nOperation) noexcept {
  switch (nOperation) {
    case 0: case 1: case 31: case 60: case 86: return 1;
    case 21: case 23: case 28: case 52: case 53: return 2;
    case 20: case 22: return 3;
    default: return 0;
  }
}

}  // namespace

void OpService(CExecContext* p) noexcept {
  const uint8_t nOperation = ReadU8(p);
  if (!bStackHoldsOperands(p, nServiceOperands(nOperation))) return;
  switch (nOperation) {
    case 0: return PendingKey(p, false);
    case 1: return PendingKey(p, true);
    case 2: return PushProcedureCallback(p, false);
    case 16: return PushProcedureCallback(p, true);
    case 3: return AttachEventHandler(p);
    case 13: return PushHandlingRecord(p, false, false);
    case 18: return PushHandlingRecord(p, false, true);
    case 15: return PushHandlingRecord(p, true, false);
    case 19: return PushHandlingRecord(p, true, true);
    case 65: return PushInlineTypeObject(p);
    case 66: return CallProcedureValue(p);
    case 5: return ElementOutsideConfiguration(p, false);
    case 17: return ElementOutsideConfiguration(p, true);
    case 6: return StartCountdown(p);
    case 7: return CountDown(p);
    case 21: case 22: case 23: return JoinOnStack(p, nOperation);
    case 20: return JoinOnMember(p, true);
    case 28: return JoinOnMember(p, false);
    case 31: return StartCountedLoop(p);
    case 32: return NextCountedPass(p, false);
    case 33: return NextCountedPass(p, true);
    case 4: return MakeTypedValueList(p);
    case 52: return AssignToValueObject(p, true);
    case 53: return AssignToValueObject(p, false);
    case 14: return AssertionGuard(p, false);
    case 70: return AssertionGuard(p, true);
    case 51: return DebugCodeGuard(p);
    case 25: return Stop(p);
    case 26: {
      // Back by a distance (a damaged one past 2 GB lies before any code).
      const uint32_t nDistance = ReadU32(p);
      if (nDistance > uint32_t(INT32_MAX)) return (void)RaiseInvalidInstruction(p);
      return JumpFrom(p, p->m_pCodeInstance->m_pIp, -int32_t(nDistance));
    }
    case 27: return p->m_pStackTop->SetEmpty();
    case 29: return InvalidInstruction(p, false);
    case 34: return InvalidInstruction(p, true);
    case 30: return;
    case 35: return SkipOperand(p, 8);
    case 50: return ComputedJump(p);
    case 61: return EnsureRoom(p);
    case 64: return PushSwitchOrResult(p);
    case 36: return NewContainerInVariable(p, true, false);
    case 37: return NewContainerInVariable(p, false, false);
    case 38: return NewContainerInVariable(p, true, true);
    case 39: return NewContainerInVariable(p, false, true);
    case 40: return PushParameterValue(p);
    case 41: return PushParameterObject(p);
    case 49: return SetParameterValue(p);
    case 42: return PushParameterCount(p);
    case 43: return PushAllArguments(p, false);
    case 48: return PushAllArguments(p, true);
    case 44: return PushParametersFrom(p);
    case 45: return PushFirstParameters(p);
    case 46: return PushParametersCounted(p);
    case 47: return PushParametersBetween(p);
    case 86: return PushNullTest(p);
    case 87: return MakeArgumentRecord(p);
    case 88: return NameArgument(p);
    case 89: return ArgumentRecordFromList(p);
    case 90: return StoreNamedValue(p);
    case 91: return ReadNamedValue(p);
    case 92: return PushNamedValueRef(p);
    case 24: return AssignInstanceToCurrentObject(p);
    case 9: return StartTimerOfRunningProcedure(p);
    case 10: return InitLocalsAndJump(p);
    case 11: return QueueCallByNumbers(p, false);
    case 12: return QueueCallByNumbers(p, true);
    case 56: return PushCurrentMemberReference(p, false);
    case 73: return PushCurrentMemberReference(p, true);
    case 54: return ReadCurrentProperty(p, false);
    case 71: return ReadCurrentProperty(p, true);
    case 55: return WriteCurrentProperty(p, false);
    case 72: return WriteCurrentProperty(p, true);
    case 59: return PushStaticMemberRef(p, false);
    case 74: return PushStaticMemberRef(p, true);
    case 67: return PushNewObjectOfClass(p);
    case 68: return PushNewClassVariable(p, false, false);
    case 69: return PushNewClassVariable(p, false, true);
    case 75: return PushNewClassVariable(p, true, false);
    case 76: return PushNewClassVariable(p, true, true);
    case 82: return PushOnlyAttachedInstance(p);
    case 83: return PushAttachedInstanceArray(p);
    case 84: return PushAttachedInstanceCount(p);
    case 85: return SelectAttachedInstance(p);
    case 57: return CallThroughEntryOperation(p, true, false);
    case 58: return CallThroughEntryOperation(p, true, true);
    case 62: return CallThroughEntryOperation(p, false, false);
    case 63: return CallThroughEntryOperation(p, false, true);
    case 8: return ThreadRecordValue(p);
    case 77: case 78: case 79: case 80: case 81: return ThreadRecordSlot(p, nOperation);
    case 60: return MemberPathOfReadValue(p);
    case 93: return PushNewDynamicObject(p);
    case 200: return UseComponentVariable(p);
    default: RaiseNewFeature(p, kPlaceUnknownService);
  }
}

// Operands: the sub-element's number, the address of the handler
// procedure's name, the event number. Nothing is pushed; an element without
// that sub-element or event source is not an error.
void OpAddElementHandler(CExecContext* p) noexcept {
  const uint32_t nElement = ReadU32(p);
  const uint32_t nHandler = ReadU32(p);
  const uint32_t nEvent = ReadU32(p);
  if (!nHandler || pCodeTextOrRaise(p, nHandler)) bAttachEventHandler(p, nElement, nHandler, nEvent);
}
