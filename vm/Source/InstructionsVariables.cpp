// Variable access and variable references: locals by index (with fast
// forms that read the storage of scalar types directly), globals of the
// project's variable store, and reference slots that later instructions
// read, assign, step or swap.
#include "common/strings/CRefString.h"
#include "vm/Source/GlobalStore.h"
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

// Bytes of the value of a code whose value is its bytes (0 for others).
uint32_t nPlainBytes(uint16_t nCode) noexcept {
  switch (nCode) {
    case 1: case 4: case 8: case 11: case 14: return 4;
    case 5: case 9: case 12: case 26: case 27: return 8;
    case 10: return 10;
    default: return 0;
  }
}

// The bytes of local i when its variable holds a plain value of its own
// code in its storage (not a property, not read-only): reading and
// assigning a value of that code copy the bytes, as the variable's own
// operations would. 0 otherwise.
uint32_t nDirectBytes(const CRunningCode& code, uint32_t i, CVariable* pVariable) noexcept {
  if (pVariable->m_nProperty != -1 || !code.bWritableClass(i)) return 0;
  return nPlainBytes(pVariable->m_type.nCode());
}

// Copies a plain value of 4, 8 or 10 bytes (fixed sizes keep it inline).
inline void CopyPlain(void* pTo, const void* pFrom, uint32_t nBytes) noexcept {
  if (nBytes == 4)
    std::memcpy(pTo, pFrom, 4);
  else if (nBytes == 8)
    std::memcpy(pTo, pFrom, 8);
  else
    std::memcpy(pTo, pFrom, 10);
}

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

}  // namespace

void OpPushLocal(CExecContext* p) noexcept {
  const uint16_t i = ReadU16(p);
  CVariable* pVariable = p->m_pCodeInstance->pLocal(i);
  if (const uint32_t nBytes = nDirectBytes(*p->m_pCodeInstance, i, pVariable)) {
    CStackEntry& slot = *p->m_pStackTop++;
    CopyPlain(slot.m_abValue, pVariable->m_pStorage, nBytes);
    SetPlainType(slot, pVariable->m_type.nCode());
    return;
  }
  if (bRead(p, pVariable, p->m_pStackTop) || p->RaiseError(&p->m_clError)) ++p->m_pStackTop;
}

void OpPushLocalInt32(CExecContext* p) noexcept {
  CStackEntry& slot = *p->m_pStackTop++;
  std::memcpy(slot.m_abValue, pLocalAt(p)->m_pStorage, 4);
  SetPlainType(slot, 8);
}

void OpPushLocalReal8(CExecContext* p) noexcept {
  CStackEntry& slot = *p->m_pStackTop++;
  std::memcpy(slot.m_abValue, pLocalAt(p)->m_pStorage, 8);
  SetPlainType(slot, 12);
}

void OpPushLocalCurrency(CExecContext* p) noexcept {
  CStackEntry& slot = *p->m_pStackTop++;
  std::memcpy(slot.m_abValue, pLocalAt(p)->m_pStorage, 10);
  SetPlainType(slot, 10);
}

void OpPushLocalAnsi(CExecContext* p) noexcept { PushLocalText(p, 19); }
void OpPushLocalString(CExecContext* p) noexcept { PushLocalText(p, 16); }

void OpStoreLocal(CExecContext* p) noexcept {
  const uint16_t i = ReadU16(p);
  CVariable* pVariable = p->m_pCodeInstance->pLocal(i);
  CStackEntry& top = Top(p);
  if (top.nCode() == pVariable->m_type.nCode()) {
    if (const uint32_t nBytes = nDirectBytes(*p->m_pCodeInstance, i, pVariable)) {
      CopyPlain(pVariable->m_pStorage, top.m_abValue, nBytes);
      --p->m_pStackTop;
      return;
    }
  }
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

// The fast steps wrap without an overflow check.
void OpIncLocalInt32(CExecContext* p) noexcept {
  void* pStorage = pLocalAt(p)->m_pStorage;
  uint32_t n;
  std::memcpy(&n, pStorage, 4);
  ++n;
  std::memcpy(pStorage, &n, 4);
}
void OpDecLocalInt32(CExecContext* p) noexcept {
  void* pStorage = pLocalAt(p)->m_pStorage;
  uint32_t n;
  std::memcpy(&n, pStorage, 4);
  --n;
  std::memcpy(pStorage, &n, 4);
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
