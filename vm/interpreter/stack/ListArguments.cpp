/*
 * Flattens list arguments in two passes, first counting the items, then building the new layout in
 * a side buffer and moving it back. Failures can occur only before the first slot is moved. A list
 * nested inside a list is copied as it stands, not expanded.
 */
#include "vm/interpreter/stack/ListArguments.h"

#include <new>
#include <vector>

#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

int bExpandListArguments(CExecContext* pContext, CStackEntry* pLast, uint32_t* pnCount) noexcept {
  CStackEntry* pFirst = pLast + 1 - *pnCount;
  uint32_t nLists = 0, nItems = 0;
  for (CStackEntry* p = pFirst; p <= pLast; ++p) {
    if (p->nKind() != kSlotList) continue;
    ++nLists;
    nItems += p->Get<uint32_t>(sizeof(void*));
  }
  if (nLists == 0) return kListsNone;
  const uint32_t nGrowth = nItems > nLists ? nItems - nLists : 0;
  // Growing the stack does not move slots, so pFirst and pLast stay valid.
  if (nGrowth && pContext->nEnsureStackRoom(nGrowth) != 0) return kListsFailed;
  // Slots after pLast count too: three arguments, one a list of four, with two slots behind them
  // give 5 + 4 - 1 = 8.
  const size_t nSlots = size_t(pContext->m_pStackTop - pFirst) + nItems - nLists;
  std::vector<CStackEntry> laidOut;
  try {
    laidOut.resize(nSlots);
  } catch (const std::bad_alloc&) {
    SetVmError(&pContext->m_clError, kErrStackExhausted);
    return kListsFailed;
  }
  size_t k = 0;
  for (CStackEntry* p = pFirst; p < pContext->m_pStackTop; ++p) {
    if (p <= pLast && p->nKind() == kSlotList) {
      const CStackEntry* pItems = p->Get<const CStackEntry*>();
      const uint32_t nCount = p->Get<uint32_t>(sizeof(void*));
      // Items are duplicated, not moved, because the list's slots may belong to someone else.
      for (uint32_t i = 0; i < nCount; ++i) laidOut[k++].Duplicate(pItems[i]);
      p->Clear(pContext);
    } else {
      laidOut[k++].Move(*p);
    }
  }
  for (size_t i = 0; i < nSlots; ++i) pFirst[i].Move(laidOut[i]);
  pContext->m_pStackTop = pFirst + nSlots;
  *pnCount += nItems - nLists;
  return kListsExpanded;
}
