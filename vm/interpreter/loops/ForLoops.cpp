#include "vm/interpreter/loops/ForLoops.h"

#include <cstring>

#include "vm/interpreter/loop/HotPaths.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/operators/StackOperations.h"
#include "vm/types/values/ValueExports.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

enum : uint8_t { kKindStack = 1, kKindEnclosingCounter = 2, kKindVariable = 3 };

// New-feature places of unknown operand kinds.
enum : uint32_t {
  kPlaceCounterForm = 26,
  kPlaceOwnCounterStep = 27,
  kPlaceLimit = 28,
  kPlaceStep = 29,
  kPlaceRealLimit = 30,
  kPlaceRealStep = 31,
};

// The code of the values an integer (int32_t) or real (double) loop steps.
template <class T>
constexpr uint16_t kLoopCode = sizeof(T) == 8 ? 12 : 8;

// Reads the top slot as T (code 8 or 12 directly, else converted) and pops
// it; false when the conversion failed and the raise stopped the code.
template <class T>
bool bPopNumber(CExecContext* p, T* pOut) noexcept {
  constexpr uint16_t nCode = kLoopCode<T>;
  if (!bStackHoldsOperands(p, 1)) return false;
  CStackEntry& top = Top(p);
  bool bGoOn = true;
  if (top.nKind() == nCode) {
    *pOut = top.Get<T>();
  } else if (nConvertSlotToType(top, nCode, pOut, &p->m_clError) >= 100) {
    bGoOn = p->RaiseError(&p->m_clError) != 0;
    if (!bGoOn) return false;
  }
  p->Pop();
  return bGoOn;
}

// The storage of the variable a reference slot on top designates, when it
// is a plain variable of the loop's code (the loop reads it as that code
// at every pass), else null; the slot is dropped and its reference
// released.
template <class T>
T* pPopVariableStorage(CExecContext* p) noexcept {
  CStackEntry& top = *--p->m_pStackTop;
  if (top.nKind() != kSlotVariableRef || !top.pPointer()) {
    if (top.m_nOwns) top.Clear(p);
    return nullptr;
  }
  auto* pVariable = static_cast<IVariable*>(top.pPointer());
  const CValueType* pType = pVariable->nGetKind() == kVariableKindPlain ? pVariable->pGetValueTypeRecord() : nullptr;
  const bool bOfLoopCode = pType && pType->nCode() == kLoopCode<T>;
  void* pStorage = bOfLoopCode ? pVariable->pGetData() : nullptr;
  pVariable->Release();
  return static_cast<T*>(pStorage);
}

// The kind of the operand on top; an empty frame reads as a value, whose
// pop is refused.
uint8_t nKindOfTop(CExecContext* p) noexcept {
  return p->bRunHolds(1) && Top(p).nKind() == kSlotVariableRef ? kKindVariable : kKindStack;
}

bool bFail(CExecContext* p, uint32_t nPlace) noexcept {
  RaiseNewFeature(p, nPlace);
  return false;
}

// One integer operand (limit or step) by its kind.
bool bSetIntOperand(CExecContext* p, uint8_t nKind, int32_t** ppTarget, int32_t* pOwn, uint32_t nPlace) noexcept {
  switch (nKind) {
    case kKindStack:
      *ppTarget = pOwn;
      return bPopNumber(p, pOwn);
    case kKindEnclosingCounter: {
      const uint32_t n = ReadU32(p);
      auto& saved = p->m_pCodeInstance->m_savedLoops;
      if (n >= saved.size()) return bFail(p, nPlace);
      *ppTarget = &saved[saved.size() - 1 - n].nCounter;
      return true;
    }
    case kKindVariable: {
      if (!bStackHoldsOperands(p, 1)) return false;
      int32_t* pStorage = pPopVariableStorage<int32_t>(p);
      if (!pStorage) return bFail(p, nPlace);
      *ppTarget = pStorage;
      return true;
    }
    default:
      return bFail(p, nPlace);
  }
}

bool bSetRealOperand(CExecContext* p, uint8_t nKind, double** ppTarget, double* pOwn, uint32_t nPlace) noexcept {
  if (nKind == kKindStack) {
    *ppTarget = pOwn;
    return bPopNumber(p, pOwn);
  }
  if (nKind == kKindVariable) {
    if (!bStackHoldsOperands(p, 1)) return false;
    double* pStorage = pPopVariableStorage<double>(p);
    if (!pStorage) return bFail(p, nPlace);
    *ppTarget = pStorage;
    return true;
  }
  return bFail(p, nPlace);
}

// The counter is local variable v; the start value (then on top) is stored
// in it. A local of another code than the loop's, or bound to a property
// of its value, is refused as a missing one is: the steps write its
// storage as the loop's code.
template <class T>
bool bSetCounterVariable(CExecContext* p, uint16_t v, T** ppCounter) noexcept {
  CVariable* pVariable = p->m_pCodeInstance->pLocalOrNull(v);
  if (!hot::bTypedLocal(pVariable, kLoopCode<T>)) return bFail(p, kPlaceCounterForm);
  *ppCounter = static_cast<T*>(pVariable->m_pStorage);
  T start{};
  if (!bPopNumber(p, &start)) return false;
  std::memcpy(pVariable->m_pStorage, &start, sizeof start);
  return true;
}

}  // namespace

bool bSetLoopLimit(CExecContext* p, uint8_t nKind) noexcept {
  SLoopState& s = p->m_clLoopState;
  return bSetIntOperand(p, nKind, &s.pLimit, &s.nLimit, kPlaceLimit);
}
bool bSetLoopStep(CExecContext* p, uint8_t nKind) noexcept {
  SLoopState& s = p->m_clLoopState;
  return bSetIntOperand(p, nKind, &s.pStep, &s.nStep, kPlaceStep);
}
bool bSetRealLoopLimit(CExecContext* p, uint8_t nKind) noexcept {
  SLoopState& s = p->m_clLoopState;
  return bSetRealOperand(p, nKind, &s.pRealLimit, &s.dLimit, kPlaceRealLimit);
}
bool bSetRealLoopStep(CExecContext* p, uint8_t nKind) noexcept {
  SLoopState& s = p->m_clLoopState;
  return bSetRealOperand(p, nKind, &s.pRealStep, &s.dStep, kPlaceRealStep);
}

bool bSetLoopCounterFromStack(CExecContext* p) noexcept {
  SLoopState& s = p->m_clLoopState;
  s.pCounter = &s.nCounter;
  return bPopNumber(p, &s.nCounter);
}

bool bSetLoopCounterVariable(CExecContext* p, uint16_t v, uint8_t nLimitKind) noexcept {
  return bSetLoopLimit(p, nLimitKind) && bSetCounterVariable(p, v, &p->m_clLoopState.pCounter);
}
bool bSetRealLoopCounterVariable(CExecContext* p, uint16_t v, uint8_t nLimitKind) noexcept {
  return bSetRealLoopLimit(p, nLimitKind) && bSetCounterVariable(p, v, &p->m_clLoopState.pRealCounter);
}

namespace {

int nIntegerTest(CExecContext* p) noexcept {
  const SLoopState& s = p->m_clLoopState;
  const int32_t nStep = *s.pStep, nCounter = *s.pCounter, nLimit = *s.pLimit;
  const bool bEnter = nStep > 0 ? nCounter <= nLimit : nCounter >= nLimit;
  if (bEnter) return 1;
  p->RestoreLoopState();
  return 0;
}

int nRealTest(CExecContext* p) noexcept {
  const SLoopState& s = p->m_clLoopState;
  const double dStep = *s.pRealStep, dCounter = *s.pRealCounter, dLimit = *s.pRealLimit;
  const bool bEnter = dStep > 0.0 ? dCounter <= dLimit : dCounter >= dLimit;
  if (bEnter) return 1;
  p->RestoreLoopState();
  return 0;
}

void UseOwnCounterFromOne(SLoopState& s) noexcept {
  s.nCounter = 1;
  s.pCounter = &s.nCounter;
  s.nStep = 1;
  s.pStep = &s.nStep;
}

}  // namespace

// Every start sets the counter after the step and the limit: a loop state
// with a counter has both (the FOR step tests only the counter).
int nStartForLoop(CExecContext* p, uint8_t c, uint8_t a, uint8_t b) noexcept {
  p->SaveLoopState();
  SLoopState& s = p->m_clLoopState;
  switch (c) {
    case 1:
      if (b != kKindStack) return bFail(p, kPlaceOwnCounterStep);
      if (!bSetLoopLimit(p, a)) return 0;
      UseOwnCounterFromOne(s);
      break;
    case 2: {
      const uint32_t nOperand = ReadU32(p);
      SkipOperand(p, 4);
      if (!bSetLoopStep(p, b) || !bSetLoopLimit(p, a) || !bSetLoopCounterFromStack(p)) return 0;
      s.nOperand = nOperand;
      break;
    }
    case 3: {
      const uint16_t v = ReadU16(p);
      if (!bSetLoopStep(p, b) || !bSetLoopCounterVariable(p, v, a)) return 0;
      break;
    }
    case 4: {
      const uint16_t v = ReadU16(p);
      if (!bSetRealLoopStep(p, b) || !bSetRealLoopCounterVariable(p, v, a)) return 0;
      return nRealTest(p);
    }
    default:
      return bFail(p, kPlaceCounterForm);
  }
  return nIntegerTest(p);
}

int nStartForLoopTyped(CExecContext* p, uint16_t nForm) noexcept {
  p->SaveLoopState();
  SLoopState& s = p->m_clLoopState;
  if (nForm == 0xfffe) {
    const uint32_t nOperand = ReadU32(p);
    SkipOperand(p, 4);
    if (!bSetLoopStep(p, nKindOfTop(p))) return 0;
    if (!bSetLoopLimit(p, nKindOfTop(p)) || !bSetLoopCounterFromStack(p)) return 0;
    s.nOperand = nOperand;
  } else if (nForm == 0xffff) {
    if (!bSetLoopLimit(p, nKindOfTop(p))) return 0;
    UseOwnCounterFromOne(s);
  } else {
    if (!bSetLoopStep(p, nKindOfTop(p))) return 0;
    if (!bSetLoopCounterVariable(p, nForm, nKindOfTop(p))) return 0;
  }
  return nIntegerTest(p);
}

int nStartRealForLoop(CExecContext* p, uint16_t nVariable) noexcept {
  p->SaveLoopState();
  if (!bSetRealLoopStep(p, nKindOfTop(p))) return 0;
  if (!bSetRealLoopCounterVariable(p, nVariable, nKindOfTop(p))) return 0;
  return nRealTest(p);
}

namespace {

// A pass of a loop that steps its own counter: the first pass takes the
// counter as it is, each later one steps it first.
int nCountedPass(CExecContext* p, int32_t nStep, int32_t nLimit) noexcept {
  SLoopState& s = p->m_clLoopState;
  if (!(s.nFlags & kLoopFirstPassMade)) {
    s.nFlags |= kLoopFirstPassMade;
    return nStep > 0 ? s.nCounter <= nLimit : s.nCounter >= nLimit;
  }
  const int32_t nFrom = s.nCounter;
  s.nCounter = int32_t(uint32_t(nFrom) + uint32_t(nStep));
  return hot::bIntCountGoesOn(nFrom, nStep, nLimit);
}

}  // namespace

int bLoopPassWithLimit(CExecContext* p) noexcept {
  int32_t nLimit = 0;
  if (!bPopNumber(p, &nLimit)) return 0;
  return nCountedPass(p, 1, nLimit);
}

int bLoopPassWithStepAndLimit(CExecContext* p) noexcept {
  int32_t nStep = 1, nLimit = 0;
  if (!bPopNumber(p, &nStep)) return 0;
  if (!bPopNumber(p, &nLimit)) return 0;
  return nCountedPass(p, nStep, nLimit);
}
