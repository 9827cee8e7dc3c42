// The exception or error handler waiting in a context (left there by a
// handler search that ended in this context while another one raised): its
// code runs from its label in a message frame of its own.
#include "vm/interpreter/elements/ElementCode.h"
#include "vm/interpreter/errors/ErrorHandlingRecords.h"
#include "vm/interpreter/calls/MessageFrames.h"
#include "vm/interpreter/loop/RunningCode.h"

namespace {

// Runs the handler code from its label (when its record in force goes to
// the label and the block has one) with the window element as element.
void RunHandlerCode(CExecContext* p, CRunningCode* pCode, const CHandlingRecord* pHead, uint32_t nLabel,
                    bool CExecContext::*pRunning) noexcept {
  p->*pRunning = true;
  // A stop asked meanwhile stays: the handler's code then does not run.
  p->EnterRunning();
  SCallSave save{nullptr, nullptr, nullptr};
  p->SaveCallState(save);
  p->m_pArgBase = nullptr;
  p->m_pCodeInstance = pCode;
  pCode->m_pContext = p;
  if (pHead && nActionCode(pHead->m_nAction) == kActionGotoLabel && nLabel && nLabel < pCode->m_pBlock->nSize)
    pCode->SetPosition(nLabel);
  p->Execute(p->m_pWindowElement, p->m_pWindowElement, nullptr);
  p->*pRunning = false;
  p->EndReturn();
  p->RestoreCallState();
}

}  // namespace

bool CExecContext::bRunPendingException() noexcept {
  CRunningCode* pCode = m_pPendingException;
  if (!pCode) return false;
  AddRef();
  const bool bRan = bPushMessageFrame(kFrameExceptionHandler, pCode);
  if (bRan) {
    m_pPendingException = nullptr;
    RunHandlerCode(this, pCode, pCode->m_handling.pExceptionRecords, pCode->m_pBlock->nExceptionLabel,
                   &CExecContext::m_bInException);
    pCode->m_bInHandler = false;
    pCode->Release();
    PopMessageFrame();
  }
  // A handler found in another context while this one ran goes on there,
  // unless an event runs in it.
  if (bRan && m_pChild && m_pChild != this && !(m_pChild->m_nOptions & kOptionEventRunning) &&
      bResetFrom(kStatePendingException))
    m_pChild->bRunPendingException();
  Release();
  return bRan;
}

bool CExecContext::bRunPendingErrorHandler() noexcept {
  CRunningCode* pCode = m_pPendingErrorHandler;
  if (!pCode) return false;
  const CHandlingRecord* pHead = pCode->m_handling.pErrorRecords;
  if (!pHead || nActionCode(pHead->m_nAction) != kActionGotoLabel) return false;
  AddRef();
  const bool bRan = bPushMessageFrame(kFrameErrorHandler, pCode);
  if (bRan) {
    m_pPendingErrorHandler = nullptr;
    RunHandlerCode(this, pCode, pHead, pCode->m_pBlock->nErrorLabel, &CExecContext::m_bInErrorHandler);
    pCode->m_bInHandler = false;
    pCode->Release();
    PopMessageFrame();
  }
  Release();
  return bRan;
}
