/*
 * Ends loops from the innermost outward: the current state's browse and iterator end before a
 * saved state overwrites it, until at most nKeep saved states remain.
 */
#include "vm/interpreter/loops/LoopEnding.h"

#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loops/DataFileLoops.h"
#include "vm/interpreter/loops/ForEachIterator.h"

void EndLoopWork(CExecContext* pContext, bool bNormal) noexcept {
  EndDataFileBrowse(pContext, bNormal);
  EndForEach(pContext);
}

void EndLoopsAbove(CExecContext* pContext, std::deque<SLoopState>& saved, size_t nKeep) noexcept {
  while (saved.size() > nKeep) {
    EndLoopWork(pContext, false);
    pContext->m_clLoopState = saved.back();
    saved.pop_back();
  }
}
