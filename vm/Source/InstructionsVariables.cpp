// Variable access and variable references: locals by index (with fast
// forms that read the storage of scalar types directly), globals of the
// project's variable store, and reference slots that later instructions
// read, assign, step or swap.
#include "common/strings/CRefString.h"
#include "vm/Source/CodeVariables.h"
#include "vm/Source/GlobalStore.h"
#include "vm/Source/HotPaths.h"
#include "vm/Source/InstructionSupport.h"
#include "vm/Source/Instructions.h"
#include "vm/Source/InterpreterErrors.h"
#include "vm/Source/SlotLoader.h"
#include "vm/variables/VariableErrors.h"
#include "vm/variables/Variable.h"

namespace {

constexpr uint16_t kReferenceSlot = kSlotVariableRef;

CVariable* pLocalAt(CExecContext* p) noexcept { return p->m_pCodeInstance->pLocal(ReadU16(p)); }

template <class T>
T* pStorageOf(CVariable* pVariable) noexcept {
  return static_cast<T*>(pVariable->m_pStorage);
}

// The variable a reference slot designates (the slot keeps its reference).
CVariable* pReferenced(const CStackEntry& slot) noexcept { return static_cast<CVariable*>(slot.pPointer()); }

bool bRead(CExecContext* p, CVariable* pVariable, CStackEntry* pOut) noexcept {
  return pVariable->bGetPropriete(pOut, p, &p->m_clError, 0);
}
bool bAssign(CExecContext* p, CVariable* pVariable, const CStackEntry& value) noexcept {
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

void PushLocalText(CExecContext* p, uint16_t nCode) noexcept {
  CVariable* pVariable = pLocalAt(p);
  CStackEntry& slot = *p->m_pStackTop++;
  if (pVariable->m_type.nParameters() != 0) {
    CRefString text;
    if (nCode == 16)
      text.nAssignWideZ(pStorageOf<const char16_t>(pVariable));
    else
      text.nAssignAnsi(pStorageOf<const char>(pVariable), -1);
    slot.SetString(text, nCode);
  } else {
    bLoadRawValue(&slot, pVariable->m_pStorage, nCode);
  }
}

// Pops a reference without clearing it: the caller releases the variable.
// A slot that designates no variable (left by a failed lookup that the
// error handling let pass) is popped and cleared, with error 1017 set.
CVariable* pPopReference(CExecContext* p) noexcept {
  CStackEntry& slot = *--p->m_pStackTop;
  CVariable* pVariable = slot.nKind() == kReferenceSlot ? pReferenced(slot) : nullptr;
  if (pVariable) return pVariable;
  ClearIfOwned(p, slot);
  SetVmError(&p->m_clError, kErrNoVariableOfName, u"");
  return nullptr;
}

void AssignThroughReference(CExecContext* p, bool (*pfnAssign)(CExecContext*, CVariable*, CStackEntry&)) noexcept {
  CVariable* pVariable = pPopReference(p);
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

bool bAssignValue(CExecContext* p, CVariable* pVariable, CStackEntry& value) noexcept {
  return bAssign(p, pVariable, value);
}
bool bAddValue(CExecContext* p, CVariable* pVariable, CStackEntry& value) noexcept {
  value.nDereference(0, p, &p->m_clError);
  return pVariable->bAddAssign(value, p, &p->m_clError);
}
bool bSubtractValue(CExecContext* p, CVariable* pVariable, CStackEntry& value) noexcept {
  value.nDereference(0, p, &p->m_clError);
  return pVariable->bSubtractAssign(value, p, &p->m_clError);
}

void StepThroughReference(CExecContext* p, bool bUp) noexcept {
  CVariable* pVariable = pPopReference(p);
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

}  // namespace

void OpInitVar(CExecContext* p) noexcept {
  const uint16_t i = ReadU16(p);
  CStackEntry& value = Top(p);
  TakeFirstValue(p, value);
  if (!bInitCodeVariable(*p->m_pCodeInstance, i, value, p) && !p->RaiseError(&p->m_clError)) return;
  p->Pop();
}

void OpPushLocal(CExecContext* p) noexcept {
  CRunningCode& code = *p->m_pCodeInstance;
  if (hot::bPushLocal(code, code.m_pIp, p->m_pStackTop)) return;
  CVariable* pVariable = code.pLocal(ReadU16(p));
  if (bRead(p, pVariable, p->m_pStackTop) || p->RaiseError(&p->m_clError)) ++p->m_pStackTop;
}

void OpPushLocalInt32(CExecContext* p) noexcept {
  CRunningCode& code = *p->m_pCodeInstance;
  hot::bPushLocalFixed(code, code.m_pIp, p->m_pStackTop, 4, 8);
}

void OpPushLocalReal8(CExecContext* p) noexcept {
  CRunningCode& code = *p->m_pCodeInstance;
  hot::bPushLocalFixed(code, code.m_pIp, p->m_pStackTop, 8, 12);
}

void OpPushLocalCurrency(CExecContext* p) noexcept {
  CStackEntry& slot = *p->m_pStackTop++;
  std::memcpy(slot.m_abValue, pLocalAt(p)->m_pStorage, 10);
  SetPlainType(slot, 10);
}

void OpPushLocalAnsi(CExecContext* p) noexcept { PushLocalText(p, 19); }
void OpPushLocalString(CExecContext* p) noexcept { PushLocalText(p, 16); }

void OpStoreLocal(CExecContext* p) noexcept {
  CRunningCode& code = *p->m_pCodeInstance;
  if (hot::bStoreLocal(code, code.m_pIp, p->m_pStackTop)) return;
  CVariable* pVariable = pLocalAt(p);
  if (!bAssign(p, pVariable, Top(p)) && !p->RaiseError(&p->m_clError)) return;
  p->Pop();
}

void OpCopyLocal(CExecContext* p) noexcept {
  CVariable* pSource = pLocalAt(p);
  CVariable* pTarget = pLocalAt(p);
  if (!bRead(p, pSource, p->m_pStackTop) && !p->RaiseError(&p->m_clError)) return;
  ++p->m_pStackTop;
  if (!bAssign(p, pTarget, Top(p)) && !p->RaiseError(&p->m_clError)) return;
  p->Pop();
}

void OpIncLocal(CExecContext* p) noexcept {
  if (!pLocalAt(p)->bIncrement(p, &p->m_clError)) p->RaiseError(&p->m_clError);
}
void OpDecLocal(CExecContext* p) noexcept {
  if (!pLocalAt(p)->bDecrement(p, &p->m_clError)) p->RaiseError(&p->m_clError);
}

void OpIncLocalInt32(CExecContext* p) noexcept {
  CRunningCode& code = *p->m_pCodeInstance;
  hot::bStepLocalInt32(code, code.m_pIp, 1);
}
void OpDecLocalInt32(CExecContext* p) noexcept {
  CRunningCode& code = *p->m_pCodeInstance;
  hot::bStepLocalInt32(code, code.m_pIp, uint32_t(-1));
}
void OpIncLocalReal8(CExecContext* p) noexcept {
  void* pStorage = pLocalAt(p)->m_pStorage;
  double d;
  std::memcpy(&d, pStorage, 8);
  d += 1.0;
  std::memcpy(pStorage, &d, 8);
}
void OpDecLocalReal8(CExecContext* p) noexcept {
  void* pStorage = pLocalAt(p)->m_pStorage;
  double d;
  std::memcpy(&d, pStorage, 8);
  d -= 1.0;
  std::memcpy(pStorage, &d, 8);
}
void OpIncLocalCurrency(CExecContext* p) noexcept {
  AddCurrency(static_cast<uint8_t*>(pLocalAt(p)->m_pStorage), kCurrencyOne);
}
void OpDecLocalCurrency(CExecContext* p) noexcept {
  AddCurrency(static_cast<uint8_t*>(pLocalAt(p)->m_pStorage), kCurrencyMinusOne);
}

void OpRefLocal(CExecContext* p) noexcept { PushReference(p, pLocalAt(p)); }

void OpRefLocalWide(CExecContext* p) noexcept {
  SkipOperand(p, 4);
  PushReference(p, pLocalAt(p));
}

void OpDeref(CExecContext* p) noexcept {
  CStackEntry& top = Top(p);
  CVariable* pVariable = top.nKind() == kReferenceSlot ? pReferenced(top) : nullptr;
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

// Exchanges the values of two variables through two temporary slots.
void OpSwapRefs(CExecContext* p) noexcept {
  CStackEntry& slotA = Top(p, 1);
  CStackEntry& slotB = Top(p);
  CVariable* pA = slotA.nKind() == kReferenceSlot ? pReferenced(slotA) : nullptr;
  CVariable* pB = slotB.nKind() == kReferenceSlot ? pReferenced(slotB) : nullptr;
  if (!pA || !pB) {
    p->Pop();
    p->Pop();
    SetVmError(&p->m_clError, kErrNoVariableOfName, u"");
    p->RaiseError(&p->m_clError);
    return;
  }
  slotA.SetEmpty();
  slotB.SetEmpty();
  const bool bDone = bRead(p, pB, &slotA) && bRead(p, pA, &slotB) && bAssign(p, pB, slotB) && bAssign(p, pA, slotA);
  pA->Release();
  pB->Release();
  p->Pop();
  p->Pop();
  if (!bDone) p->RaiseError(&p->m_clError);
}

void OpGlobalAccess(CExecContext* p) noexcept {
  const uint8_t a = ReadU8(p);
  const uint16_t d = ReadU16(p);
  SkipOperand(p, 2);
  CVariable* pVariable = p->m_pGlobalStore ? p->m_pGlobalStore->pFindGlobal(a, d, &p->m_clError) : nullptr;
  const uint8_t nNext = *p->m_pCodeInstance->m_pIp;
  if (!pVariable) {
    if (!p->m_pGlobalStore) SetVmError(&p->m_clError, kErrNoVariableOfName, u"");
    if (!p->RaiseFatal()) return;
    // Going on: the fused instruction is consumed whole, leaving the stack
    // as its success would (an empty value in place of a read).
    if (nNext < 36 || nNext > 39) {
      (p->m_pStackTop++)->SetEmpty();
      return;
    }
    ++p->m_pCodeInstance->m_pIp;
    if (nNext == 36) (p->m_pStackTop++)->SetEmpty();
    if (nNext == 37) p->Pop();
    return;
  }
  bool bDone = true;
  switch (nNext) {
    case 36:
      bDone = bRead(p, pVariable, p->m_pStackTop);
      if (bDone) ++p->m_pStackTop;
      break;
    case 37:
      bDone = bAssign(p, pVariable, Top(p));
      if (bDone) p->Pop();
      break;
    case 38: bDone = pVariable->bIncrement(p, &p->m_clError); break;
    case 39: bDone = pVariable->bDecrement(p, &p->m_clError); break;
    default: PushReference(p, pVariable); return;
  }
  ++p->m_pCodeInstance->m_pIp;
  if (!bDone) p->RaiseFatal();
}
