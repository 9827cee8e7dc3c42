// Raising an error in an execution context: a non-fatal error is kept for
// the application's error handling, a request to end the program ends it,
// and a fatal error is offered to the application's exception handling,
// then reported, shown and turned into the end of the run or the program.
#include <mutex>
#include <string>

#include "common/errors/ModuleMessages.h"
#include "common/heapstrings/HeapString.h"
#include "platform/Clock.h"
#include "vm/interpreter/errors/CallStackText.h"
#include "vm/interpreter/debugging/DebuggerLink.h"
#include "vm/interpreter/errors/ErrorHandlingRecords.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/types/state/ThreadRecord.h"
#include "vm/interpreter/errors/InterpreterHooks.h"

namespace {


bool bIsolatedCode(const CExecContext& context) noexcept {
  return context.m_pCodeInstance && bIsIsolatedCodeKind(context.m_pCodeInstance->m_pBlock->nKind);
}

void Notify(CXError* pError, bool bHandled) noexcept {
  if (InterpreterHooks().NotifyFatalError) InterpreterHooks().NotifyFatalError(pError, bHandled);
}

CDebuggerLink* pDebuggerOf(const CExecContext& context) noexcept {
  return pActiveDebuggerLink(context.m_pProjectLink);
}

// The debugger link, the fatal-error event's subscribers and the error
// observer learn of a fatal error and whether a handler took it. An error
// raised outside execution names the project instead of a code position.
void TellFatalError(CExecContext* p, CXError* pError, bool bHandled, bool bOutside) noexcept {
  DebuggerNotifyError(pDebuggerOf(*p), bHandled, pError, p);
  if (const auto pfnEvent = InterpreterHooks().ReportFatalErrorEvent) {
    const char16_t* pszProject = bOutside && p->m_pProjectLink ? p->m_pProjectLink->pszName : nullptr;
    pfnEvent(p, pError, !bHandled, pszProject ? pszProject : (bOutside ? u"" : nullptr));
  }
  Notify(pError, bHandled);
}

// The user asked for the debugger: stop there, or report the refusal.
void StopInDebugger(CExecContext* p) noexcept {
  CDebuggerLink* pDebugger = pDebuggerOf(*p);
  if (!pDebugger) return;
  if (!DebuggerStopHere(pDebugger, p->m_pThread, 1, -1, 1)) p->ReportErrorOutsideExecution(&pDebugger->m_clError);
}

std::recursive_mutex& ErrorLock() {
  static std::recursive_mutex lock;
  return lock;
}

// The virtual machine's error lock while several threads run.
class CErrorLock {
 public:
  CErrorLock() noexcept : m_bTaken(bMultiThreadMode()) {
    if (m_bTaken) ErrorLock().lock();
  }
  ~CErrorLock() {
    if (m_bTaken) ErrorLock().unlock();
  }
  CErrorLock(const CErrorLock&) = delete;
  CErrorLock& operator=(const CErrorLock&) = delete;

 private:
  bool m_bTaken;
};


// The application's exception handling: the one installed for the context,
// else its handling records.
bool bApplicationTakes(CExecContext* p, CXError* pError) noexcept {
  return p->m_pfnHandleException ? p->m_pfnHandleException(p, pError) : p->bHandleException(pError, false, nullptr);
}

// A taken error is done with: its handler reads the thread's copy, and the
// next error set in the same object must not carry its lines.
void DropTakenError(const CExecContext& context, CXError* pError) noexcept {
  if (!context.m_pThread || pError != &context.m_pThread->m_clException) pError->Reset();
}

// The end value of a program stopped by an error that nothing took.
constexpr uint32_t kFatalErrorEndValue = 1;

// The end of a program that an error nothing took has stopped: a restart
// the error box asked for starts it again, otherwise it ends with the end
// value that tells its caller the run failed.
void EndAfterFatalError(int nShown) noexcept {
  SInterpreterHooks& hooks = InterpreterHooks();
  if (nShown == kFatalShownRestart || !hooks.EndApplication)
    hooks.EndProgram(nShown == kFatalShownRestart ? 1 : 0);
  else
    hooks.EndApplication(kFatalErrorEndValue, nullptr);
}

}  // namespace

// Puts a text and a line break in front of the error's message (the text
// alone when there is no message yet).
void PrependMessage(CXError* pError, const char16_t* pszText) noexcept {
  char16_t* pszNew = nullptr;
  if (pError->pszMessage && *pError->pszMessage)
    HStrConcat3(&pszNew, pszText, u"\r\n", pError->pszMessage);
  else
    HStrAssign(&pszNew, pszText);
  pError->AssignText(&pError->pszMessage, pszNew);
  HStrFree(&pszNew);
}

void CExecContext::AddPositionInfo(CXError* pError) noexcept {
  char16_t* pszStack = nullptr;
  BuildCallStackText(this, &pszStack);
  pError->SetInfoItem(EIT_PILEKS, pszStack ? pszStack : u"");
  HStrFree(&pszStack);
  IProjectObject* pProject = pProjectOf(this);
  const char16_t* pszDescription = pProject ? pProject->pszDescription() : nullptr;
  pError->SetInfoItem(EIT_COMPOSANT, pszDescription ? pszDescription : u"");
  const platform::SystemTime now = platform::CurrentLocalTime();
  char16_t* pszDate = nullptr;
  HStrFormat(&pszDate, u"%02d/%02d/%02d %02d:%02d:%02d", int(now.day), int(now.month), int(now.year),
             int(now.hour), int(now.minute), int(now.second));
  pError->SetInfoItem(EIT_DATEHEURE, pszDate ? pszDate : u"");
  HStrFree(&pszDate);
}

void CExecContext::BreakToDebugger(int32_t nReason) noexcept {
  CDebuggerLink* pDebugger = pDebuggerOf(*this);
  if (pDebugger && !pDebugger->bStop(m_pThread, nReason, -1, 1)) ReportErrorOutsideExecution(&pDebugger->m_clError);
}

int CExecContext::RaiseFatal() noexcept {
  if (m_clError.nLevel == kLevelNonFatal) m_clError.nLevel = kLevelFatal;
  return RaiseError(&m_clError);
}

void CExecContext::KeepNonFatalError(const CXError* pError) noexcept {
  if (pError != &m_clError2) m_clError2.CopyFrom(*pError);
  AddErrorPosition(&m_clError2, true);
  m_bErrorWarning = false;
}

int CExecContext::RaiseError(CXError* pError) noexcept {
  const uint32_t nLevel = pError->nLevel;
  if (nLevel == kLevelNonFatal) {
    if (m_nState != kStateEvaluating) KeepNonFatalError(pError);
    return 1;
  }
  if (nLevel == kLevelEndProgram || nLevel == kLevelEndAndRestart) {
    InterpreterHooks().EndProgram(nLevel == kLevelEndAndRestart ? 1 : 0);
    return 1;
  }
  // The states set below are each one change that keeps a stop or an end
  // another thread asked meanwhile.
  int32_t nEvaluating = kStateEvaluating;
  if (m_nState.compare_exchange_strong(nEvaluating, kStateEvaluationFailed)) {
    SetRunFlagFor(kStateEvaluationFailed);
    return 0;
  }
  if (m_pThread) {
    const int32_t nException = m_pThread->m_nExceptionState;
    if (nException == kExceptionTaken || nException == kExceptionPassOn || nException == kExceptionFatalEnd ||
        nException == kExceptionShown) {
      if ((nException == kExceptionTaken || nException == kExceptionShown) && m_nState == kStateRunning &&
          m_pThread->m_pExceptionContext && m_pThread->m_pExceptionContext != this) {
        RaiseState(kStateThreadEnding);
      }
      return 0;
    }
  }
  if (m_nState != kStateRunning) return 0;
  AddErrorPosition(pError, true);
  const bool bIsolated = bIsolatedCode(*this);
  if (bIsolated) {
    std::u16string text;
    try {
      bGetModuleMessage(VmModuleInfo(), kMsgIsolatedCode, text);
    } catch (...) {
      text.clear();
    }
    PrependMessage(pError, text.c_str());
  } else if (!(m_nRunFlags & 1) || InterpreterHooks().bHandleEmbeddedErrors) {
    if (bApplicationTakes(this, pError)) {
      TellFatalError(this, pError, true, false);
      DropTakenError(*this, pError);
      return 0;
    }
    if (m_nState == kStateStopped) return 0;
  }
  TellFatalError(this, pError, false, false);
  const CErrorLock errorLock;
  int nShown = 0;
  if (!InterpreterHooks().bNoUserInterface && (!(m_nRunFlags & 1) || (m_nRunFlags & 4)))
    nShown = ShowFatalError(pError, !bIsolated, !bIsolated, bIsolated);
  if (nShown == kFatalShownDebugger) StopInDebugger(this);
  if (bIsolated) {
    RaiseState(kStateIsolatedStop);
    pError->Reset();
  } else if (m_nRunFlags & 1) {
    if (InterpreterHooks().PassErrorToEmbedder) InterpreterHooks().PassErrorToEmbedder(pError);
    pError->Reset();
    RaiseState(kStateStopped);
  } else {
    if (m_pThread) {
      if (pError != &m_pThread->m_clException) m_pThread->m_clException.CopyFrom(*pError);
      m_pThread->m_nExceptionState = kExceptionFatalEnd;
      m_pThread->m_pExceptionContext = nullptr;
    }
    pError->Reset();
    RaiseState(kStateStopped);
    EndAfterFatalError(nShown);
  }
  return 0;
}

void CExecContext::ReportErrorOutsideExecution(CXError* pError) noexcept {
  if (m_nState != kStateRunning) return;
  if (m_pThread) {
    const int32_t nException = m_pThread->m_nExceptionState;
    if (nException == kExceptionTaken || nException == kExceptionPassOn || nException == kExceptionFatalEnd) return;
  }
  pError->AddText(u"Erreur hors execution");
  if ((!(m_nRunFlags & 1) || InterpreterHooks().bHandleEmbeddedErrors) && bApplicationTakes(this, pError)) {
    TellFatalError(this, pError, true, true);
    DropTakenError(*this, pError);
    return;
  }
  TellFatalError(this, pError, false, true);
  int nShown = 0;
  if (!InterpreterHooks().bNoUserInterface && (!(m_nRunFlags & 1) || (m_nRunFlags & 4)))
    nShown = ShowFatalError(pError, false, true, false);
  if (m_nRunFlags & 1) {
    if (InterpreterHooks().PassErrorToEmbedder) InterpreterHooks().PassErrorToEmbedder(pError);
    pError->Reset();
    RaiseState(kStateStopped);
    return;
  }
  if (m_pThread) {
    if (pError != &m_pThread->m_clException) m_pThread->m_clException.CopyFrom(*pError);
    m_pThread->m_nExceptionState = kExceptionFatalEnd;
    m_pThread->m_pExceptionContext = nullptr;
  }
  pError->Reset();
  EndAfterFatalError(nShown);
}

int CExecContext::ShowFatalError(CXError* pError, bool, bool bAllowRestart, bool bIsolated) noexcept {
  const int nAnswer = InterpreterHooks().nShowFatalError(this, pError, bAllowRestart, bIsolated);
  m_bHalted = false;
  return nAnswer;
}

void CExecContext::PropagateException(const char16_t* pszMessage) noexcept {
  if (!m_pThread) return;
  CXError& exception = m_pThread->m_clException;
  if (pszMessage) PrependMessage(&exception, pszMessage);
  if (bApplicationTakes(this, &exception)) return;
  const int nShown = ShowFatalError(&exception, true, true, false);
  if (nShown == kFatalShownDebugger) StopInDebugger(this);
  EndAfterFatalError(nShown);
}
