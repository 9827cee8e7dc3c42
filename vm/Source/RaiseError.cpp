// Raising an error in an execution context: a non-fatal error is kept for
// the application's error handling, a request to end the program ends it,
// and a fatal error is offered to the application's exception handling,
// then reported, shown and turned into the end of the run or the program.
#include <cstdio>
#include <ctime>
#include <string>

#include "common/errors/ModuleMessages.h"
#include "common/heapstrings/HeapString.h"
#include "vm/Source/CallStackText.h"
#include "vm/Source/ExecContext.h"
#include "vm/Source/InterpreterErrors.h"
#include "vm/Source/RunningCode.h"
#include "vm/Source/ThreadRecord.h"
#include "vm/Source/InterpreterHooks.h"

namespace {

// Error information items that record the position.
constexpr int32_t kInfoCallStack = 24;
constexpr int32_t kInfoDateTime = 25;

bool bIsolatedCode(const CExecContext& context) noexcept {
  return context.m_pCodeInstance && bIsIsolatedCodeKind(context.m_pCodeInstance->m_pBlock->nKind);
}

void Notify(CXError* pError, bool bHandled) noexcept {
  if (InterpreterHooks().NotifyFatalError) InterpreterHooks().NotifyFatalError(pError, bHandled);
}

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

}  // namespace

void CExecContext::AddErrorPosition(CXError* pError) noexcept {
  char16_t* pszStack = nullptr;
  BuildCallStackText(this, &pszStack);
  pError->SetInfoItem(kInfoCallStack, pszStack ? pszStack : u"");
  HStrFree(&pszStack);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char16_t* pszDate = nullptr;
  HStrFormat(&pszDate, u"%02d/%02d/%02d %02d:%02d:%02d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900,
             local.tm_hour, local.tm_min, local.tm_sec);
  pError->SetInfoItem(kInfoDateTime, pszDate ? pszDate : u"");
  HStrFree(&pszDate);
}

int CExecContext::RaiseFatal() noexcept {
  if (m_clError.nLevel == kLevelNonFatal) m_clError.nLevel = kLevelFatal;
  return RaiseError(&m_clError);
}

int CExecContext::RaiseError(CXError* pError) noexcept {
  const uint32_t nLevel = pError->nLevel;
  if (nLevel == kLevelNonFatal) {
    if (m_nState != kStateEvaluating) {
      if (pError != &m_clError2) m_clError2.CopyFrom(*pError);
      AddErrorPosition(&m_clError2);
      m_bErrorWarning = false;
    }
    return 1;
  }
  if (nLevel == kLevelEndProgram || nLevel == kLevelEndAndRestart) {
    InterpreterHooks().EndProgram(nLevel == kLevelEndAndRestart ? 1 : 0);
    return 1;
  }
  if (m_nState == kStateEvaluating) {
    m_bRun = true;
    m_nState = kStateEvaluationFailed;
    return 0;
  }
  if (m_pThread) {
    const int32_t nException = m_pThread->m_nExceptionState;
    if (nException == kExceptionTaken || nException == kExceptionPassOn || nException == kExceptionFatalEnd ||
        nException == kExceptionShown) {
      if ((nException == kExceptionTaken || nException == kExceptionShown) && m_nState == kStateRunning &&
          m_pThread->m_pExceptionContext && m_pThread->m_pExceptionContext != this) {
        m_bRun = false;
        m_nState = kStateThreadEnding;
      }
      return 0;
    }
  }
  if (m_nState != kStateRunning) return 0;
  AddErrorPosition(pError);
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
    if (m_pfnHandleException && m_pfnHandleException(this, pError)) {
      Notify(pError, true);
      return 0;
    }
    if (m_nState == kStateStopped) return 0;
  }
  Notify(pError, false);
  if (!InterpreterHooks().bNoUserInterface && (!(m_nRunFlags & 1) || (m_nRunFlags & 4)))
    ShowFatalError(pError, !bIsolated, !bIsolated, bIsolated);
  if (bIsolated) {
    m_nState = kStateIsolatedStop;
    m_bRun = false;
    pError->Reset();
  } else if (m_nRunFlags & 1) {
    if (InterpreterHooks().PassErrorToEmbedder) InterpreterHooks().PassErrorToEmbedder(pError);
    pError->Reset();
    m_nState = kStateStopped;
    m_bRun = false;
  } else {
    if (m_pThread) {
      if (pError != &m_pThread->m_clException) m_pThread->m_clException.CopyFrom(*pError);
      m_pThread->m_nExceptionState = kExceptionFatalEnd;
      m_pThread->m_pExceptionContext = nullptr;
    }
    pError->Reset();
    m_nState = kStateStopped;
    m_bRun = false;
    InterpreterHooks().EndProgram(0);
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
  if ((!(m_nRunFlags & 1) || InterpreterHooks().bHandleEmbeddedErrors) && m_pfnHandleException &&
      m_pfnHandleException(this, pError)) {
    Notify(pError, true);
    return;
  }
  Notify(pError, false);
  if (!InterpreterHooks().bNoUserInterface && (!(m_nRunFlags & 1) || (m_nRunFlags & 4)))
    ShowFatalError(pError, false, true, false);
  if (m_nRunFlags & 1) {
    if (InterpreterHooks().PassErrorToEmbedder) InterpreterHooks().PassErrorToEmbedder(pError);
    pError->Reset();
    m_nState = kStateStopped;
    m_bRun = false;
    return;
  }
  if (m_pThread) {
    if (pError != &m_pThread->m_clException) m_pThread->m_clException.CopyFrom(*pError);
    m_pThread->m_nExceptionState = kExceptionFatalEnd;
    m_pThread->m_pExceptionContext = nullptr;
  }
  pError->Reset();
  InterpreterHooks().EndProgram(0);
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
  if (m_pfnHandleException && m_pfnHandleException(this, &exception)) return;
  ShowFatalError(&exception, true, true, false);
  InterpreterHooks().EndProgram(0);
}
