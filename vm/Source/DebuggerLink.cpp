/*
 * Forwards error notices and stop requests to the debugger link; a null link ignores notices and
 * answers false to stops.
 */
#include "vm/Source/DebuggerLink.h"

void DebuggerNotifyError(CDebuggerLink* pLink, bool bHandled, CXError* pError, CExecContext* pContext) noexcept {
  if (pLink) pLink->NotifyError(bHandled, pError, pContext);
}

bool DebuggerStopHere(CDebuggerLink* pLink, SThreadRecord* pThread, int32_t nFlag, int32_t nLine,
                      int32_t nMode) noexcept {
  return pLink && pLink->bStop(pThread, nFlag, nLine, nMode);
}
