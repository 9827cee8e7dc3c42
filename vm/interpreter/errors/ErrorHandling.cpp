// Acting on the handler search: the exception pass that takes a fatal error
// for the application's handling, the pass of non-fatal errors, and the
// call of a handler procedure whose answer picks the next action.
#include "common/heapstrings/HeapString.h"
#include "vm/interpreter/loops/DatabaseBrowse.h"
#include "vm/interpreter/debugging/DebuggerLink.h"
#include "vm/interpreter/errors/ErrorHandlingRecords.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/types/state/ThreadRecord.h"

namespace {

// The database engine's errors: 70000 to 79999.
bool bIsDatabaseError(int32_t nCode) noexcept { return nCode / 10000 == 7; }

// Codes handed to a handler procedure and answered by it.
struct SProcedureCode {
  uint32_t nAction;
  int32_t nCode;
};
constexpr SProcedureCode kProcedureCodes[] = {
    {kActionRetry, int32_t(0x80000000u)},      {kActionNone, int32_t(0x80000001u)},
    {kActionStopContext, int32_t(0x80000003u)}, {kActionEndProgram, int32_t(0x80000004u)},
    {kActionEndRestart, int32_t(0x80000008u)},
};

int32_t nCodeForAction(uint32_t nAction) noexcept {
  for (const SProcedureCode& entry : kProcedureCodes)
    if (entry.nAction == nActionCode(nAction)) return entry.nCode;
  return int32_t(0x80000004u);
}

// Information item of an error whose bit 1 keeps it from the handling.
constexpr int32_t kInfoHandlingFlags = 30;
constexpr int32_t kInfoSkipsHandling = 0x2;

void TakeException(CExecContext* p, CXError* pError, bool bKeepError, CExecContext* pFound) noexcept {
  SThreadRecord* pThread = p->m_pThread;
  if (!pThread) return;
  if (!bKeepError && pError != &pThread->m_clException) pThread->m_clException.CopyFrom(*pError);
  pThread->m_nExceptionState = kExceptionTaken;
  pThread->m_pExceptionContext = pFound;
}

void SetThreadException(CExecContext* p, int32_t nState, CExecContext* pContext) noexcept {
  if (!p->m_pThread) return;
  p->m_pThread->m_nExceptionState = nState;
  p->m_pThread->m_pExceptionContext = pContext;
}

void TellDebugger(CExecContext* p, bool bHandled) noexcept {
  if (CDebuggerLink* pLink = pActiveDebuggerLink(p->m_pProjectLink))
    DebuggerNotifyError(pLink, bHandled, &p->m_clError2, p);
}


}  // namespace

bool CExecContext::bCallHandlerProcedure(CCodeEntry* pProcedure, CCodeStore* pScope, uint32_t* pnAction) noexcept {
  if (!pProcedure) return false;
  if (!bPushInt32(nCodeForAction(*pnAction), &m_clError) || !bPushInt32(0, &m_clError)) return false;
  if (pScope) m_pResolveScope = pScope;
  const int32_t nStatus = CallProcedure(nullptr, pProcedure, 0, true, 0);
  if (nStatus == kCallFailed || m_nState != kStateRunning) return false;
  int32_t nAnswer = 0;
  if (nStackDepth() && bGetInt32At(0, &nAnswer)) {
    for (const SProcedureCode& entry : kProcedureCodes)
      if (entry.nCode == nAnswer) *pnAction = entry.nAction;
  }
  if (nStackDepth()) Pop();
  return true;
}

bool CExecContext::bHandleException(CXError* pError, bool bKeepError, CExecContext** ppFound) noexcept {
  CHandlerSearch search;
  search.pOrigin = this;
  search.pFound = this;
  search.pError = pError;
  FindExceptionHandler(search);
  if (ppFound) *ppFound = search.pFound;
  uint32_t nAction = search.nAction;
  for (;;) {
    switch (nActionCode(nAction)) {
      case kActionGotoLabel:
      case kActionLeave:
      case kActionLeaveValue:
      case kActionLeaveMessage:
      case kActionLeaveValueMessage:
      case kActionLocalBlock:
        TakeException(this, pError, bKeepError, search.pFound);
        return true;
      case kActionPassOn:
        if (!bKeepError && m_pThread) m_pThread->m_clException.CopyFrom(*pError);
        SetThreadException(this, kExceptionPassOn, nullptr);
        return true;
      case kActionTestHook:
      case kActionInstanceHook:
        return true;
      case kActionCallProcedure: {
        TakeException(this, pError, bKeepError, search.pFound);
        SetThreadException(this, kExceptionInHandler, nullptr);
        if (m_pCodeInstance) m_pCodeInstance->m_bInHandler = true;
        nAction = kActionEndProgram;
        const CHandlingRecord* pRecord = search.pRecord;
        const bool bCalled =
            pRecord && bCallHandlerProcedure(pRecord->m_pProcedure, pRecord->m_pScope, &nAction);
        if (m_pCodeInstance) m_pCodeInstance->m_bInHandler = false;
        if (m_pThread && m_pThread->m_nExceptionState == kExceptionTaken) return true;
        if (m_pThread) m_pThread->m_clException.Reset();
        SetThreadException(this, kExceptionNone, nullptr);
        if (!bCalled) return false;
        continue;
      }
      case kActionStopContext:
        RaiseState(kStateIsolatedStop);
        return true;
      case kActionEndProgram:
      case kActionEndRestart:
        InterpreterHooks().EndProgram(nActionCode(nAction) == kActionEndRestart ? 1 : 0);
        return true;
      default:
        return false;
    }
  }
}

bool CExecContext::bHandleNonFatalError() noexcept {
  if (m_pCodeInstance && m_pCodeInstance->m_bInHandler) return false;
  int32_t nFlags = 0;
  if (m_clError2.bGetInfoItem(kInfoHandlingFlags, &nFlags) && (nFlags & kInfoSkipsHandling)) return false;
  CHandlerSearch search;
  search.pOrigin = this;
  search.pFound = this;
  search.pError = &m_clError2;
  FindErrorHandler(search);
  uint32_t nAction = search.nAction;
  if (nActionCode(nAction) != kActionNone && bIsDatabaseError(m_clError2.nCode) && m_pDatabaseContext)
    m_pDatabaseContext->DatabaseErrorTaken(m_clError2.nCode);
  bool bFirstPass = true;
  for (;;) {
    const bool bShowWindow = (nAction & kActionShowWindowBit) != 0;
    switch (nActionCode(nAction)) {
      case kActionNone:
      case kActionCaller:
      case kActionGotoLabel:
      case kActionLeave:
      case kActionLeaveValue:
        TellDebugger(this, nActionCode(nAction) != kActionNone);
        if (bShowWindow) nShowErrorWindow(1, &m_clError2);
        return false;
      case kActionLeaveMessage:
      case kActionLeaveValueMessage:
        PrependMessage(&m_clError2, search.pRecord && search.pRecord->m_pszMessage ? search.pRecord->m_pszMessage : u"");
        TellDebugger(this, true);
        if (bShowWindow) {
          nShowErrorWindow(1, &m_clError2);
          m_bErrorWarning = true;
        }
        m_bErrorReported = true;
        return false;
      case kActionCallProcedure: {
        TellDebugger(this, true);
        if (bShowWindow) nShowErrorWindow(1, &m_clError2);
        if (m_pCodeInstance) m_pCodeInstance->m_bInHandler = true;
        nAction = kActionNone;
        const CHandlingRecord* pRecord = search.pRecord;
        const bool bCalled =
            pRecord && bCallHandlerProcedure(pRecord->m_pProcedure, pRecord->m_pScope, &nAction);
        if (m_pCodeInstance) m_pCodeInstance->m_bInHandler = false;
        if (!bCalled) return false;
        bFirstPass = false;
        continue;
      }
      case kActionStopContext:
        TellDebugger(this, true);
        if (bFirstPass) {
          nAction = nShowErrorWindow(3, &m_clError2);
          bFirstPass = false;
          continue;
        }
        RaiseState(kStateIsolatedStop);
        return false;
      case kActionEndProgram:
      case kActionEndRestart: {
        TellDebugger(this, true);
        const bool bRestart = nActionCode(nAction) == kActionEndRestart;
        if (bFirstPass) {
          nAction = nShowErrorWindow(bRestart ? 5 : 4, &m_clError2);
          bFirstPass = false;
          continue;
        }
        InterpreterHooks().EndProgram(bRestart ? 1 : 0);
        return false;
      }
      case kActionShowError:
        TellDebugger(this, true);
        nAction = nShowErrorWindow(2, &m_clError2);
        bFirstPass = false;
        continue;
      case kActionRetry:
        return true;
      default:
        return false;
    }
  }
}
