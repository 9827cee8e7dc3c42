// The execution loop: runs the dispatch loop until an instruction clears
// the run flag, resuming or absorbing errors as the state asks. The depth,
// stack and native-stack checks happen once per loop entry.
#include <cstring>

#include "vm/interpreter/events/ActionRequest.h"
#include "vm/interpreter/debugging/DebuggerLink.h"
#include "vm/interpreter/loop/DispatchLoop.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/interpreter/loops/LoopEnding.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/calls/MessageFrames.h"
#include "vm/interpreter/loop/OpcodeTables.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/types/state/ThreadRecord.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uintptr_t kNativeStackReserve = 16534;
constexpr uint8_t kBreakpointOpcode = 76;

// Before an instruction: a new line is reported to the debugger; code
// without lines stops when the debugger asks for a stop at the next line
// of another thread or (full form) in this thread.
void LineCheck(CExecContext* p, CRunningCode* pCode, CDebuggerLink* pDebugger, bool bFull) noexcept {
  if (pCode->bHasLines()) {
    const uint16_t nLine = pCode->nLineAt(pCode->nPosition());
    if (nLine == 0xffff || nLine == 0 || nLine == pCode->m_nLastLineReported) return;
    pCode->m_nLastLineReported = nLine;
    if (!pDebugger->bStop(p->m_pThread, 0, nLine, 0)) RaiseDebuggerRefusal(p, pDebugger);
    return;
  }
  if (!pDebugger->m_bActive) return;
  const bool bNextLine = pDebugger->m_bStopAtNextLine && pDebugger->m_pStopAtNextLineThread != p->m_pThread;
  const bool bInThread = bFull && pDebugger->m_bStopInThread && pDebugger->m_pStopInThread == p->m_pThread;
  if ((bNextLine || bInThread) && !pDebugger->bStop(p->m_pThread, 0, -1, 0)) RaiseDebuggerRefusal(p, pDebugger);
}

// The loop while the debugger is attached: breakpoints and line checks
// before every instruction.
void RunWithDebugger(CExecContext* p, CRunningCode* pCode, CDebuggerLink* pDebugger) noexcept {
  pCode->m_bDebugging = true;
  LineCheck(p, pCode, pDebugger, true);
  p->m_bLineCheck = true;
  while (p->m_bRun) {
    int32_t nLine = 0;
    if (pDebugger->m_bBreakpointsInForce && pDebugger->bFindBreakpoint(*pCode, &nLine) &&
        !pDebugger->bStop(p->m_pThread, 1, nLine, 1))
      RaiseDebuggerRefusal(p, pDebugger);
    if (p->m_bLineCheck && nOpcodeOf(pCode->m_pIp) != kBreakpointOpcode) LineCheck(p, pCode, pDebugger, false);
    p->m_bLineCheck = true;
    DispatchOne(p, pCode);
  }
  if (pCode->m_bStopAtNextLine) {
    pDebugger->m_bStopAtNextLine = true;
    pDebugger->m_pStopAtNextLineThread = nullptr;
  }
}

// The code block's lock, taken while several threads run.
class CBlockLock {
 public:
  explicit CBlockLock(const SCodeBlock& block) noexcept
      : m_pLock(bMultiThreadMode() ? block.pCriticalSection : nullptr) {
    if (m_pLock) m_pLock->lock();
  }
  ~CBlockLock() {
    if (m_pLock) m_pLock->unlock();
  }
  CBlockLock(const CBlockLock&) = delete;
  CBlockLock& operator=(const CBlockLock&) = delete;

 private:
  std::recursive_mutex* m_pLock;
};

}  // namespace

void CExecContext::UseOpcodesOf(const CRunningCode& code) noexcept {
  m_nCodeVersion = code.m_pBlock->nCodeVersion;
  m_pOpcodeTable = pOpcodeTableForVersion(m_nCodeVersion);
}

bool CExecContext::bRunAnalysed() const noexcept {
  IProjectObject* pProject = m_pProjectLink ? m_pProjectLink->pProject : nullptr;
  return pProject && (m_nOptions & 1) && (pProject->nAnalysisFlags() & 1);
}

void CExecContext::Execute(void* pElement, void* pOwnerElement, void* pAnalysis) noexcept {
  CRunningCode* pCode = m_pCodeInstance;
  if (!pCode) return;
  const CBlockLock blockLock(*pCode->m_pBlock);
  const bool bAnalysed = bRunAnalysed();
  IProjectObject* pProject = bAnalysed ? pProjectOf(this) : nullptr;
  // The request exists for the project's analysis of the run alone.
  SActionRequest request;
  if (bAnalysed) {
    InitActionRequest(&request, pProject, true);
    pProject->AnalysisStartRun(this, &request, pAnalysis);
  }
  const int32_t nEntryDepth = m_nCallDepth;
  // The host hears of the start of the element's code, and of its end when
  // the run that told the start ends.
  const char16_t* pszName = pCode->m_pBlock->elementName.c_str();
  const bool bStartTold = InterpreterHooks().bTellElementEvent &&
                          InterpreterHooks().bTellElementEvent(this, pElement, pszName, kElementCodeStarts);
  RunCurrentCode(pCode, pElement, pOwnerElement, false);
  if (bStartTold && InterpreterHooks().bTellElementEvent)
    InterpreterHooks().bTellElementEvent(this, pElement, pszName, kElementCodeEnds);
  if (bAnalysed) pProject->AnalysisEndRun(this, &request);
  m_nCallDepth = nEntryDepth;
  if (bAnalysed) UnlinkActionRequest(request);
}

void CExecContext::RunCurrentCode(CRunningCode* pCode, void* pElement, void* pOwnerElement,
                                  bool bNoDebugger) noexcept {
  m_pCurrentElement = pElement;
  m_pOwnerElement = pOwnerElement;
  pCode->m_pElement = pElement;
  const uint32_t nKeptRunFlag = m_nRunFlags & 2;
  m_nRunFlags &= ~2u;
  CStackEntry* pEntryTop = m_pStackTop;
  const CRunFloor floor(*this);

  const bool bStackFull = m_pStackTop >= m_pStackEnd && (m_nStackPagesLeft == 0 || nGrowStack(1) != 0);
  const bool bTooDeep = !bStackFull && m_nCallDepth++ > kMaxCallDepth;
  bool bNativeLimit = false;
  if (!bStackFull && !bTooDeep && m_pThread && m_pThread->m_nNativeStackLimit) {
    const uintptr_t nHere = reinterpret_cast<uintptr_t>(&pCode);
    bNativeLimit = nHere <= m_pThread->m_nNativeStackLimit;
  }
  bool bRan = false;
  if (bStackFull || bTooDeep || bNativeLimit) {
    if (m_pThread && m_pThread->m_bStackReserve) {
      if (m_pThread->m_nNativeStackLimit > kNativeStackReserve)
        m_pThread->m_nNativeStackLimit -= kNativeStackReserve;
      m_pThread->m_bStackReserve = false;
    }
    SetVmError(&m_clError, kErrStackExhausted);
    AddSourceLine(&m_clError, u"vm", 1219);
    if (m_nCallDepth > kMaxCallDepth) m_clError.AddText(u"LIMITE_NB_MAX_APPEL_PROCEDURE");
    RaiseError(&m_clError);
  } else {
    bRan = true;
    UseOpcodesOf(*pCode);
    // Entering a run is a safe point: the start of a call sets the run
    // flag again, which would hide a stop asked of the thread just before.
    // A stop of the thread found there is asked from outside the code.
    const uint32_t nRequestMark = nStateRequestMark();
    const auto pfnEntrySafePoint = InterpreterHooks().bThreadSafePoint;
    if (pfnEntrySafePoint && m_nState == kStateRunning && m_bRun.load(std::memory_order_acquire)) {
      pfnEntrySafePoint(this);
      bNoDebugger = false;
    }
    for (;; bNoDebugger = false) {
      if (CDebuggerLink* pDebugger = bNoDebugger ? nullptr : pActiveDebuggerLink(m_pProjectLink)) {
        RunWithDebugger(this, pCode, pDebugger);
      } else {
        pCode->m_bDebugging = false;
        RunDispatchLoop(this, pCode, ELoopEnd::kRunFlagCleared);
      }
      if (m_nState == kStateRunning && m_bResume) {
        m_bResume = false;
        SetRunFlagFor(kStateRunning);
        continue;
      }
      if (m_nState == kStateRunning && !m_bRun.load(std::memory_order_acquire)) {
        const auto pfnSafePoint = InterpreterHooks().bThreadSafePoint;
        if (pfnSafePoint && pfnSafePoint(this)) continue;
      }
      // Code that absorbs errors drops its own, never a stop asked from outside.
      if ((m_nState == kStateThreadEnding || m_nState == kStateStopped) && pCode->m_bAbsorbErrors &&
          !bStopAskedSince(nRequestMark)) {
        // A stop asked from outside between the test and the reset stays.
        RestoreState({kStateRunning, nRequestMark});
        if (m_nState == kStateRunning) continue;
      }
      break;
    }
  }

  // Exit steps.
  if (bRan) --pCode->m_pIp;
  EndReturn();
  ClearHandledThreadError(pCode);
  m_nRunFlags = (m_nRunFlags & ~2u) | nKeptRunFlag;
  // What the code left on the stack goes first: it may refer to a loop's
  // element, which lives only as long as the loop.
  while (m_pStackTop > pEntryTop) Pop();
  CRunningCode* pSaved = m_pCodeInstance;
  m_pCodeInstance = pCode;
  while (!pCode->m_savedLoops.empty()) bEndLoop(false);
  m_pCodeInstance = pSaved;
  ReleaseLocalObjects(pCode);
}

// An exception taken by a handler ends with the code's loop when the
// code's exception record in force has both marks in its action word (the
// rules that leave the code on an exception): the thread takes the next
// error again.
void CExecContext::ClearHandledThreadError(const CRunningCode* pCode) noexcept {
  constexpr uint32_t kHandledMarks = kExceptionRecordHandled | kExceptionRecordCaught;
  if (!m_pThread || m_pThread->m_nExceptionState != kExceptionTaken) return;
  const CHandlingRecord* pRecord = pCode->m_handling.pExceptionRecords;
  if (!pRecord || (pRecord->m_nAction & kHandledMarks) != kHandledMarks) return;
  m_pThread->m_nExceptionState = kExceptionNone;
  m_pThread->m_pExceptionContext = nullptr;
}

void CExecContext::ExecuteNested(CRunningCode* pCode, CStackEntry* pArgBase) noexcept {
  SCallSave save{m_pCallSave, m_pCodeInstance, m_pArgBase};
  m_pCallSave = &save;
  m_pCodeInstance = pCode;
  m_pArgBase = pArgBase;
  pCode->m_pContext = this;
  Execute(m_pCurrentElement, m_pOwnerElement, nullptr);
  m_pCodeInstance = save.pCode;
  m_pArgBase = save.pArgBase;
  m_pCallSave = save.pPrevious;
  // The caller's table comes back with the caller's code.
  if (m_pCodeInstance) {
    UseOpcodesOf(*m_pCodeInstance);
  }
}

bool CExecContext::bRunInstance(CRunningCode* pCode, void* pElement, CStackEntry* pResult, bool bFlag) noexcept {
  AddRef();
  if (!bPushMessageFrame(kFrameRunInstance, pCode)) {
    Release();
    return false;
  }
  const SSavedState saved = SaveState();
  ResetState();
  m_pFlatHeldLast = nullptr;
  m_pCurrentElement = pElement;
  if (!m_pOwnerElement) m_pOwnerElement = pElement;
  pCode->AddRef();
  m_pCodeInstance = pCode;
  pCode->m_pContext = this;
  pCode->m_pElement = pElement;
  const uint32_t nSavedRunFlags = m_nRunFlags;
  m_nRunFlags = (m_nRunFlags | 3u) & ~4u;
  if (bFlag) m_nRunFlags |= 4u;

  // The result slot: the value the code returns, unless it leaves one on top.
  CStackEntry* pResultSlot = m_pStackTop;
  bool bAnswer = false;
  if (bPushInt32(0, &m_clError)) {
    const CRunFloor floor(*this);
    m_pArgBase = pResultSlot;
    pCode->Prepare(m_pProjectLink);
    UseOpcodesOf(*pCode);
    RunDispatchLoop(this, pCode, ELoopEnd::kStateReturn);
    if (m_nState != kStateEvaluationFailed && m_nState != kStateStopped) {
      bAnswer = true;
      // The value the code returned, else the one it left on top.
      const bool bTopAnswers = !pCode->m_bResultStored && m_pStackTop > pResultSlot + 1;
      if (pResult) pResult->Duplicate(bTopAnswers ? m_pStackTop[-1] : *pResultSlot);
    }
    if (m_nState != kStateEvaluationFailed) HandlePendingKey();
    // What the code left goes first: it may refer to a loop's element.
    while (m_pStackTop > pResultSlot + 1) Pop();
    while (!pCode->m_savedLoops.empty()) bEndLoop(false);
    ReleaseLocalObjects(pCode);
  } else {
    RaiseError(&m_clError);
  }
  while (m_pStackTop > pResultSlot) Pop();
  pCode->Release();
  m_bRun = saved.nState < kStateReturn;
  m_pCodeInstance = nullptr;
  // The calls' frames are kept while a run lasts.
  DropParkedCalls(m_runRecords);
  RestoreState(saved);
  m_nRunFlags = nSavedRunFlags;
  PopMessageFrame();
  Release();
  return bAnswer;
}

bool CExecContext::bCallElementWithArgs(uint32_t nComponent, uint32_t nElement, uint32_t nSyntax,
                                        SElementArgs* pArgs) noexcept {
  const uint32_t nSavedRunFlags = m_nRunFlags;
  m_nRunFlags = (m_nRunFlags | 3u) & ~4u;
  if (pArgs->bFlag) m_nRunFlags |= 4u;
  const uint32_t n = pArgs->nCount;
  bool bDone = false;
  if (nStackDepth() >= n && nEnsureStackRoom(1) == 0) {
    // The result slot goes below the arguments.
    CStackEntry* pFirst = m_pStackTop - n;
    std::memmove(static_cast<void*>(pFirst + 1), pFirst, n * sizeof(CStackEntry));
    pFirst->SetEmpty();
    ++m_pStackTop;
    int32_t nToPop = int32_t(n);
    if (CallElement(nComponent, nElement, nSyntax, &nToPop, 0, nullptr)) {
      PopN(uint32_t(nToPop));
      if (pArgs->pResult) pArgs->pResult->Duplicate(*pFirst);
      Pop();
      bDone = true;
    } else {
      PopN(uint32_t(nToPop) + 1);
    }
  }
  m_nRunFlags = nSavedRunFlags;
  bResetFrom(kStateIsolatedStop);
  return bDone;
}

int CExecContext::ReleaseLocalObjects(CRunningCode* pCode) noexcept {
  // Only the locals the code created are freed here.
  if (pCode->bOwnsNoLocal()) return 1;
  for (uint32_t i = 0; i < pCode->nLocalCount(); ++i) {
    CVariable* pLocal = pCode->pLocal(i);
    if (pCode->bOwnsLocal(i) && (pLocal->m_type.nCode() & 0xfeff) == kVtClassInstance)
      pLocal->bFreeValue(this, nullptr);
  }
  return 1;
}

void CExecContext::SaveLoopState() noexcept {
  m_pCodeInstance->m_savedLoops.push_back(m_clLoopState);
  m_clLoopState = SLoopState{};
}

void CExecContext::RestoreLoopState() noexcept {
  std::deque<SLoopState>& saved = m_pCodeInstance->m_savedLoops;
  if (saved.empty()) {
    m_clLoopState = SLoopState{};
    return;
  }
  m_clLoopState = saved.back();
  saved.pop_back();
}

bool CExecContext::bEndLoop(bool bNormal) noexcept {
  EndLoopWork(this, bNormal);
  RestoreLoopState();
  return true;
}
