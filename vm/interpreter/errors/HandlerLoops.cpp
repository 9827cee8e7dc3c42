#include "vm/interpreter/errors/HandlerLoops.h"

#include "vm/interpreter/errors/ErrorHandlingRecords.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/interpreter/loops/LoopEnding.h"

namespace {

// The handling code goes on at its closing sequence or at its CASE section
// (or, passing the exception on, at its block's handler) and every code it
// called leaves at its closing sequence.
bool bLoopsEndAtExit(uint32_t nCode) noexcept {
  switch (nCode) {
    case kActionPassOn:
    case kActionGotoLabel:
    case kActionLeave:
    case kActionLeaveValue:
    case kActionLeaveMessage:
    case kActionLeaveValueMessage:
      return true;
    default:
      return false;
  }
}

}  // namespace

void EndLoopsLeftByHandler(CExecContext* pContext, const std::vector<CRunningCode*>& chain, size_t nFound,
                           uint32_t nAction) noexcept {
  if (nFound >= chain.size()) return;
  // Each code then leaves at its closing sequence, where its stack, which
  // may still refer to a loop's element (it lives only as long as the
  // loop), goes before its loops, innermost code first. A block that
  // passes the exception on ends its own loops when its handler begins,
  // after cutting its stack back.
  const uint32_t nCode = nActionCode(nAction);
  if (bLoopsEndAtExit(nCode)) return;
  // Otherwise the loops go now, innermost first: the current loop belongs
  // to the innermost code.
  for (size_t i = 0; i < nFound; ++i) EndLoopsAbove(pContext, chain[i]->m_savedLoops, 0);
  CRunningCode& found = *chain[nFound];
  const bool bLocalBlock = nCode == kActionLocalBlock;
  EndLoopsAbove(pContext, found.m_savedLoops, bLocalBlock ? found.m_handling.block.nOpenLoops : 0);
}

void EndLoopsOfBlock(CExecContext* pContext, CRunningCode& code) noexcept {
  EndLoopsAbove(pContext, code.m_savedLoops, code.m_handling.block.nOpenLoops);
}
