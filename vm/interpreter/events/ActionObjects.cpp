/*
 * Runs saved arguments against a context, either through a plain function or as a window event
 * whose failure becomes a raised error.
 */
#include "vm/interpreter/events/ActionObjects.h"

#include "vm/interpreter/context/ExecContext.h"

namespace {

// The call flags the event is run with.
constexpr uint32_t kEventCallFlags = 2;

}  // namespace

bool CArgsAction::bRun(CExecContext* pContext) noexcept {
  if (m_pfnOperation) m_pfnOperation(pContext, m_pFirst, m_nCount);
  return true;
}

int32_t CEventAction::nRun(CExecContext* pContext) noexcept {
  if (!pContext || !pContext->m_pWindowElement) return kRan;
  CStackEntry result;
  result.SetEmpty();
  const bool bDone =
      pContext->bRunElementEvent(pContext->m_pWindowElement, kEvent, m_pFirst, m_nCount, &result, kEventCallFlags);
  // The result goes unused, but its entry is cleared on success and failure alike.
  result.Clear(pContext);
  if (bDone) return kRan;
  pContext->RaiseError(&pContext->m_clError);
  return kRaised;
}
