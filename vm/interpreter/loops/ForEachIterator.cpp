// The steps of FOR EACH loops on the innermost loop state, and the common
// part of every collection iterator: putting the loop variable on the
// current element and giving the variable back when the loop ends.
#include "vm/interpreter/loops/ForEachIterator.h"

#include "vm/interpreter/loops/DataFileLoops.h"

#include <cstring>

#include "vm/interpreter/loops/CollectionLoops.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

void StoreIterator(SLoopState& state, IIterator* pIterator) noexcept {
  // The pointer is copied byte by byte into the work words, as pLoopIterator reads it back; a null
  // stored here marks a loop without an iterator.
  std::memcpy(&state.anWork1[kLoopIteratorWord], &pIterator, sizeof pIterator);
}

}  // namespace

void CLoopIterator::Configure(const SIterationDescriptor& descriptor) noexcept {
  m_nVariable = descriptor.anWords[2];
  m_nIndexVariable = descriptor.anWords[3];
}

namespace {

// Gives a local variable the value a read of the iterator writes.
template <class Read>
bool bAssignLocal(CExecContext* pContext, CVariable* pLocal, Read read) noexcept {
  CStackEntry value;
  value.SetEmpty();
  if (!pLocal || !read(&value)) return false;
  const bool bDone = pLocal->bSetPropriete(value, pContext, &pContext->m_clError, 0);
  // The value is cleared whether or not the local took it, so a refused assignment does not keep
  // what the slot holds.
  value.Clear(pContext);
  return bDone;
}

}  // namespace

// Both variable numbers are tested against the local count, which also rules out 0xffff (none):
// with 5 locals, number 3 is bound and 0xffff is passed over. The index variable is set even when
// bElement is false, as in loops that push their value.
bool CLoopIterator::bBindVariables(CExecContext* pContext, bool bElement) noexcept {
  CRunningCode* pCode = pContext->m_pCodeInstance;
  if (!pCode) return true;
  if (m_nIndexVariable < pCode->nLocalCount() &&
      !bAssignLocal(pContext, pCode->pLocal(m_nIndexVariable),
                    [&](CStackEntry* pOut) { return bGetSecondValue(pOut, pContext); }))
    return false;
  if (!bElement || m_nVariable >= pCode->nLocalCount()) return true;
  if (CVariable* pBound = pBoundVariable()) {
    // Only the first bind saves the loop variable. On later elements the local already holds an
    // element's variable, and saving that would lose the loop's own one. The added reference keeps
    // it until Finish, and the code is remembered so that Finish restores the local in the same
    // place.
    if (!m_pSaved) {
      m_pSaved = pCode->pLocal(m_nVariable);
      if (m_pSaved) m_pSaved->AddRef();
      m_pCode = pCode;
    }
    pCode->SetLocal(m_nVariable, pBound);
    return true;
  }
  // No variable stands on the element: the loop variable takes its value.
  return bAssignLocal(pContext, pCode->pLocal(m_nVariable),
                      [&](CStackEntry* pOut) { return bGetValue(pOut, pContext); });
}

void CLoopIterator::Finish(CExecContext*) noexcept {
  // Null when no local was replaced or when it was already given back, so a second call does
  // nothing.
  if (!m_pSaved) return;
  m_pCode->SetLocal(m_nVariable, m_pSaved);
  m_pSaved->Release();
  m_pSaved = nullptr;
}

IVariable* CLoopIterator::pElementVariable() noexcept { return pBoundVariable(); }

bool CLoopIterator::bGetValue(CStackEntry* pOut, CExecContext* pContext) noexcept {
  IVariable* pElement = pCurrentElement();
  if (!pElement) {
    SetVmError(&pContext->m_clError, kErrReadRefused);
    return false;
  }
  return pElement->bGetPropriete(pOut, pContext, &pContext->m_clError, 0);
}

bool CLoopIterator::bGetSecondValue(CStackEntry*, CExecContext* pContext) noexcept {
  SetVmError(&pContext->m_clError, kErrReadRefused);
  return false;
}

bool CLoopIterator::bAssign(const CStackEntry& value, CExecContext* pContext) noexcept {
  IVariable* pElement = pCurrentElement();
  if (!pElement) {
    SetVmError(&pContext->m_clError, kErrReadOnly);
    return false;
  }
  return pElement->bSetPropriete(value, pContext, &pContext->m_clError, 0);
}

bool CLoopIterator::bGetPosition(int32_t nCount, CStackEntry* pOut, CExecContext*) noexcept {
  pOut->SetInt32(nPositionOfCount(nCount));
  return true;
}

int32_t nIteratorStep(CExecContext* pContext, IIterator* pIterator, const SIterationDescriptor*) noexcept {
  SLoopState& state = pContext->m_clLoopState;
  // The state holds this iterator only once its first step has begun, which tells a start from an
  // advance without a separate flag.
  const bool bFirst = pLoopIterator(state) != pIterator;
  if (bFirst) {
    StoreIterator(state, pIterator);
    // Reset before nFirst, because bEnterElement increments the count: the first element is number
    // 1.
    state.nCounter = 0;
    state.anWork1[1] = 0;  // word 3: accepted elements
  }
  const int32_t nAnswer = bFirst ? pIterator->nFirst(pContext) : pIterator->nNext(pContext);
  if (nAnswer != kStepElement) return nAnswer == kStepOver ? 1 : 2;
  return bEnterElement(pContext, state, pIterator) ? 0 : 2;
}

void EndForEach(CExecContext* pContext) noexcept {
  IIterator* pIterator = pLoopIterator(pContext->m_clLoopState);
  if (!pIterator) return;
  // The state lets go of the iterator before Finish and Delete run, so ending the loop again from
  // there finds nothing to end. Finish comes before Delete because the iterator itself holds the
  // saved loop variable.
  StoreIterator(pContext->m_clLoopState, nullptr);
  pIterator->Finish(pContext);
  pIterator->Delete();
}

int32_t nForEachBegin(CExecContext* pContext, IIterator* pIterator, const SIterationDescriptor* pDescriptor) noexcept {
  // The enclosing state is saved even for a null iterator, then put straight back, so a failed
  // creation leaves the outer loop current.
  pContext->SaveLoopState();
  if (!pIterator) {
    pContext->RestoreLoopState();
    return 2;
  }
  // Set before the first step, since entering the first element already reads the options to
  // decide what to push.
  pContext->m_clLoopState.nFlags = pDescriptor->anWords[1];
  const int32_t nAnswer = nIteratorStep(pContext, pIterator, pDescriptor);
  // The step's answers are renumbered: 0 (element ready) becomes 1, 1 (empty) becomes 0, and 2
  // stays a failure. The last two end the loop first.
  if (nAnswer == 0) return 1;
  pContext->bEndLoop(false);
  return nAnswer == 1 ? 0 : 2;
}

int32_t nForEachNext(CExecContext* pContext) noexcept {
  IIterator* pIterator = pLoopIterator(pContext->m_clLoopState);
  // A state without an iterator has nothing left to walk and ends as a finished loop, with answer
  // 3.
  if (!pIterator) return nEndPass(pContext, kStepOver);
  return nNextElement(pContext, pContext->m_clLoopState, pIterator);
}

int32_t nEndPass(CExecContext* pContext, int32_t nAnswer) noexcept {
  pContext->bEndLoop(false);
  return nAnswer == kStepOver ? 3 : 4;
}

bool ForEachPushValues(CExecContext* pContext) noexcept {
  const SLoopState& state = pContext->m_clLoopState;
  IIterator* pIterator = pLoopIterator(state);
  if (!pIterator) return true;
  const auto push = [pContext](auto read) {
    CStackEntry* pSlot = pContext->m_pStackTop;
    // The value is written into the dead slot above the stack, and the top moves only after the
    // read succeeded: a failed read leaves the stack height unchanged.
    pSlot->SetEmpty();
    if (!read(pSlot)) return false;
    ++pContext->m_pStackTop;
    return pContext->bCheckStackEnd(&pContext->m_clError);
  };
  // The order fixes the stack layout: with options 0xD0 the third element pushes its count 3, then
  // its position, then its value, which ends on top.
  if ((state.nFlags & kLoopPushCount) &&
      !push([&](CStackEntry* pOut) {
        pOut->SetInt32(state.nCounter);
        return true;
      }))
    return false;
  if ((state.nFlags & kLoopPushIndex) &&
      !push([&](CStackEntry* pOut) { return pIterator->bGetPosition(int32_t(state.anWork1[0]), pOut, pContext); }))
    return false;
  return !(state.nFlags & kLoopPushValue) ||
         push([&](CStackEntry* pOut) { return pIterator->bGetValue(pOut, pContext); });
}

bool ForEachStepCounter(CExecContext* pContext) noexcept {
  SLoopState& state = pContext->m_clLoopState;
  IIterator* pIterator = pLoopIterator(state);
  if (pIterator && !pIterator->bAccept(pContext)) return false;
  // Counted even when the loop does not push it; an element bAccept refuses is left out. After
  // five elements walked and two accepted, nCounter is 5 and this count is 2.
  const int32_t nAccepted = int32_t(++state.anWork1[1]);
  if (!(state.nFlags & kLoopPushAccepted)) return true;
  pContext->m_pStackTop->SetInt32(nAccepted);
  ++pContext->m_pStackTop;
  return pContext->bCheckStackEnd(&pContext->m_clError);
}
