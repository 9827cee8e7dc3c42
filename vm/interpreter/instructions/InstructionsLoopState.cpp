// Reads of the state of the current or an enclosing loop: counters, the
// current element of a FOR EACH loop, its second value and its position,
// and the assignment of the current element.
#include "vm/interpreter/loops/ForEachIterator.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/loops/TextLoops.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Loop state n: 0 the current one, n the n-th saved (1 the enclosing loop).
const SLoopState* pLoopState(CExecContext* p, uint32_t n) noexcept {
  if (n == 0) return &p->m_clLoopState;
  const auto& saved = p->m_pCodeInstance->m_savedLoops;
  return n <= saved.size() ? &saved[saved.size() - n] : nullptr;
}

void PushLoopWord(CExecContext* p, uint32_t nWord) noexcept {
  const SLoopState* pState = pLoopState(p, ReadU32(p));
  int32_t nValue = 0;
  if (pState) {
    const auto* pWords = reinterpret_cast<const int32_t*>(pState);
    nValue = pWords[nWord];
  }
  if (!p->bPushInt32(nValue, &p->m_clError)) p->RaiseError(&p->m_clError);
}

// The iterator of loop state n; null with error 1150 when that loop is a
// counted one or does not exist.
IIterator* pIteratorOfLoop(CExecContext* p, const SLoopState** ppState) noexcept {
  const SLoopState* pState = pLoopState(p, ReadU32(p));
  IIterator* pIterator = pState ? pLoopIterator(*pState) : nullptr;
  if (!pIterator) SetVmError(&p->m_clError, kErrReadRefused);
  if (ppState) *ppState = pState;
  return pIterator;
}

// Pushes what a read of the loop's iterator writes into the free slot. A
// failed read raises; when the code goes on the slot is pushed empty.
template <class Read>
void PushFromIterator(CExecContext* p, bool bPromote, Read read) noexcept {
  const SLoopState* pState = nullptr;
  IIterator* pIterator = pIteratorOfLoop(p, &pState);
  CStackEntry* pSlot = p->m_pStackTop;
  pSlot->SetEmpty();
  if (!pIterator || !read(pIterator, *pState, pSlot)) {
    const int nGoOn = bPromote ? p->RaiseFatal() : p->RaiseError(&p->m_clError);
    if (!nGoOn) return;
    pSlot->SetEmpty();
  }
  ++p->m_pStackTop;
  if (!p->bCheckStackEnd(&p->m_clError)) p->RaiseError(&p->m_clError);
}

}  // namespace

void OpLoopCounter(CExecContext* p) noexcept { PushLoopWord(p, 0); }
void OpLoopAccepted(CExecContext* p) noexcept { PushLoopWord(p, 3); }

void OpLoopElement(CExecContext* p) noexcept {
  if (bTakePartAtOnce(p)) return;
  PushFromIterator(p, true, [p](IIterator* pIterator, const SLoopState&, CStackEntry* pOut) {
    return pIterator->bGetValue(pOut, p);
  });
}

// The element as a reference: the variable (or the element's own object)
// that stands on it, so that the code reads, changes or passes on the
// element itself; a walk without either pushes its second value.
void OpLoopElement2(CExecContext* p) noexcept {
  PushFromIterator(p, true, [p](IIterator* pIterator, const SLoopState&, CStackEntry* pOut) {
    if (IVariable* pElement = pIterator->pElementVariable()) {
      SetVariableSlot(pOut, pElement, kSlotVariableRef);
      return true;
    }
    return pIterator->bGetSecondValue(pOut, p);
  });
}

void OpLoopPosition(CExecContext* p) noexcept {
  PushFromIterator(p, false, [p](IIterator* pIterator, const SLoopState& state, CStackEntry* pOut) {
    return pIterator->bGetPosition(int32_t(state.anWork1[0]), pOut, p);
  });
}

void OpLoopStoreElement(CExecContext* p) noexcept {
  IIterator* pIterator = pIteratorOfLoop(p, nullptr);
  const bool bDone = pIterator && pIterator->bAssign(Top(p), p);
  p->Pop();
  if (!bDone) p->RaiseError(&p->m_clError);
}
