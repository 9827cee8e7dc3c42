// A code instance run as a call on the arguments on top of the stack: the
// count slot is pushed, the call is entered, the nested loop runs it (or
// the call-through runs in its place), and the call is left again.
#include "vm/interpreter/calls/CallsByNameContext.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/code/codeinstances/CodeInstance.h"

bool CExecContext::bRunCall(const SRunCall& call) noexcept {
  if (!call.pInstance) return false;
  if (!bPushInt32(int32_t(call.n), &m_clError)) {
    call.pInstance->Delete();
    return false;
  }
  CStackEntry* const pCount = m_pStackTop - 1;
  bool bDone = false;
  if (call.pCallThrough) {
    CStackEntry* pFirst = m_pStackTop - 1 - call.n;
    m_pForeignInstance = nullptr;
    bDone = call.pCallThrough->pfnCall(*call.pCallThrough, pFirst, call.n, call.pFrameBase, call.pElement,
                                       call.nFlags, this) < kCallFailed;
    call.pInstance->Delete();
  } else {
    const CTakenRun taken(m_runRecords);
    SProcedureRun& run = *taken;
    bDone = bEnterCall(call.pSelf, call.pInstance, call.n, call.nFlags, run);
    if (bDone) {
      m_pArgBase = call.pFrameBase;
      Execute(call.pElement, call.pOwnerElement, nullptr);
    } else if (!run.pInstance) {
      call.pInstance->Delete();
    }
    LeaveCall(run);
  }
  // A call-through may have taken the count slot with the arguments.
  if (m_pStackTop == pCount + 1) Pop();
  return bDone;
}
