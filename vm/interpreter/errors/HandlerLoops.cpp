#include "vm/interpreter/errors/HandlerLoops.h"

#include "vm/interpreter/errors/ErrorHandlingRecords.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/interpreter/loops/LoopEnding.h"

void EndLoopsLeftByHandler(CExecContext* pContext, const std::vector<CRunningCode*>& chain, size_t nFound,
                           uint32_t nAction) noexcept {
  if (nFound >= chain.size()) return;
  // A block that passes the exception on leaves the loops open: each code
  // it called ends its own as it leaves, and the block ends its own when
  // its handler begins, both after cutting their stack back, which may
  // still refer to a loop's element (it lives only as long as the loop).
  if (nActionCode(nAction) == kActionPassOn) return;
  for (size_t i = 0; i < nFound; ++i) EndLoopsAbove(pContext, chain[i]->m_savedLoops, 0);
  CRunningCode& found = *chain[nFound];
  const uint32_t nCode = nActionCode(nAction);
  const bool bLocalBlock = nCode == kActionLocalBlock;
  EndLoopsAbove(pContext, found.m_savedLoops, bLocalBlock ? found.m_handling.block.nOpenLoops : 0);
}

void EndLoopsOfBlock(CExecContext* pContext, CRunningCode& code) noexcept {
  EndLoopsAbove(pContext, code.m_savedLoops, code.m_handling.block.nOpenLoops);
}
