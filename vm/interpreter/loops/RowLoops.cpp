#include "vm/interpreter/loops/RowLoops.h"

#include <new>

#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/loops/CollectionLoops.h"
#include "vm/interpreter/loops/RowIterator.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint32_t kSelectedOnly = 0x02;

const SRowSources* g_pRowSources = nullptr;

// The row walk's flags word gives the stores at the top of the body: the
// row (0x10) and the count (0x20). A row walk takes every row.
uint32_t nRowWalkOptions(uint32_t nFlagsWord) noexcept {
  return (nFlagsWord & kLoopPushIndex) | ((nFlagsWord & kLoopPushAccepted) ? kLoopPushCount : 0) | kLoopTakesEach;
}

class CRowLoop final : public CLoopIterator {
 public:
  explicit CRowLoop(IRowEnumerator* pEnumerator) noexcept : m_rows(pEnumerator, 0) {}

  int32_t nFirst(CExecContext*) noexcept override { return nTake(m_rows.bFirst()); }
  int32_t nNext(CExecContext*) noexcept override { return m_bOn ? nTake(m_rows.bNext()) : kStepOver; }
  // The element: the current row.
  bool bGetValue(CStackEntry* pOut, CExecContext* pContext) noexcept override {
    return m_bOn ? m_rows.bCurrent(m_nOrdinal, pOut) : CLoopIterator::bGetValue(pOut, pContext);
  }
  // The second value: the row's number in the walk, from 1.
  bool bGetSecondValue(CStackEntry* pOut, CExecContext* pContext) noexcept override {
    if (!m_bOn) return CLoopIterator::bGetSecondValue(pOut, pContext);
    pOut->SetInt32(m_nOrdinal);
    return true;
  }
  int32_t nPositionOfCount(int32_t) noexcept override {
    CStackEntry row;
    row.SetEmpty();
    return m_bOn && m_rows.bCurrent(m_nOrdinal, &row) ? row.Get<int32_t>() : 0;
  }
  void Delete() noexcept override { delete this; }

 private:
  int32_t nTake(int32_t nAnswer) noexcept {
    m_bOn = nAnswer == kStepElement;
    if (m_bOn) ++m_nOrdinal;
    return nAnswer;
  }
  // A row is a value, not a variable: the loop reads it, never binds it.
  IVariable* pCurrentElement() noexcept override { return nullptr; }
  CVariable* pBoundVariable() noexcept override { return nullptr; }

  CRowIterator m_rows;
  bool m_bOn = false;
  int32_t m_nOrdinal = 0;
};

}  // namespace

void InstallRowSources(const SRowSources* pSources) noexcept { g_pRowSources = pSources; }

bool bHoldsRowControl(const CStackEntry& slot) noexcept {
  return g_pRowSources && g_pRowSources->bHoldsControl(slot);
}

IIterator* pNewRowIterator(CExecContext* pContext, SIterationDescriptor* pDescriptor) noexcept {
  if (!pContext->bRunHolds(1)) {
    SetVmError(&pContext->m_clError, kErrNotIterable);
    return nullptr;
  }
  IRowEnumerator* pRows =
      g_pRowSources
          ? g_pRowSources->pNewRows(pContext->m_pStackTop[-1], (pDescriptor->anWords[0] & kSelectedOnly) != 0)
          : nullptr;
  pContext->Pop();
  if (!pRows) {
    SetVmError(&pContext->m_clError, kErrNotIterable);
    return nullptr;
  }
  auto* pLoop = new (std::nothrow) CRowLoop(pRows);
  if (!pLoop) {
    pRows->Destroy();
    SetVmError(&pContext->m_clError, kErrNoMemory);
    return nullptr;
  }
  pDescriptor->anWords[1] = nRowWalkOptions(pDescriptor->anWords[0]);
  pLoop->Configure(*pDescriptor);
  return pLoop;
}
