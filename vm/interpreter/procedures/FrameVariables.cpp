// The end of a code frame's locals: the context's operation that a
// component calls for a frame it ends, which first runs the destructors
// of the class instances held by the locals the code made (a parameter or
// a bound element is the caller's).
// A frame that still runs in the context is refused (0).

#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/calls/MessageFrames.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

// Whether the frame still runs in the context (its current code, a caller
// of it, code put aside by a message frame, or code the context holds to
// run its error or exception handling later): its locals stay.
bool bRunsIn(const CRunningCode* pFrame, const CExecContext& context) noexcept {
  for (const CRunningCode* pHeld : {context.m_pCodeInstance, context.m_pSavedInstance, context.m_pHeldInstance,
                                    context.m_pPendingException, context.m_pPendingErrorHandler})
    if (pFrame == pHeld) return true;
  for (const SCallSave* pSave = context.m_pCallSave; pSave; pSave = pSave->pPrevious)
    if (pSave->pCode == pFrame) return true;
  for (const SMessageFrame* pMessage = context.m_pMessageFrames; pMessage; pMessage = pMessage->pPrevious)
    if (pMessage->pCodeInstance == pFrame) return true;
  return false;
}

uint32_t nReleaseFrame(CRunningCode* pFrame, CExecContext* pContext) noexcept {
  if (!pFrame) return 1;
  if (bRunsIn(pFrame, *pContext)) return 0;
  pContext->ReleaseLocalObjects(pFrame);
  pFrame->ReleaseLocals();
  return 1;
}

}  // namespace

uint32_t CExecContext::ReleaseFrameVariables(CRunningCode* pFrame) noexcept { return nReleaseFrame(pFrame, this); }

uint32_t CExecContext::ReleaseFrameVariables203(CRunningCode* pFrame) noexcept {
  return nReleaseFrame(pFrame, this);
}
