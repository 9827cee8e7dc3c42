// The execution loop: runs the dispatch loop until an instruction clears
// the run flag, resuming or absorbing errors as the state asks. The depth,
// stack and native-stack checks happen once per loop entry.
#include "vm/Source/DispatchLoop.h"
#include "vm/Source/ExecContext.h"
#include "vm/Source/ForEachIterator.h"
#include "vm/Source/InterpreterErrors.h"
#include "vm/Source/OpcodeTables.h"
#include "vm/Source/RunningCode.h"
#include "vm/Source/ThreadRecord.h"
#include "vm/variables/VariableErrors.h"

namespace {

constexpr int32_t kMaxCallDepth = 600;
constexpr uintptr_t kNativeStackReserve = 16534;

}  // namespace

// Runs the current code instance and, even when entry is refused, brings the stack top, call depth
// and run flag bit 2 back to their entry values. pCode stays in a local because m_pCodeInstance
// may change during the run.
void CExecContext::Execute(void* pElement, void* pOwnerElement, void*) noexcept {
  CRunningCode* pCode = m_pCodeInstance;
  if (!pCode) return;
  m_pCurrentElement = pElement;
  m_pOwnerElement = pOwnerElement;
  const uint32_t nKeptRunFlag = m_nRunFlags & 2;
  m_nRunFlags &= ~2u;
  CStackEntry* pEntryTop = m_pStackTop;
  const int32_t nEntryDepth = m_nCallDepth;

  const bool bStackFull = m_pStackTop >= m_pStackEnd && (m_nStackPagesLeft == 0 || nGrowStack(1) != 0);
  // The depth is compared before it is raised: entry at 600 still runs, entry at 601 is refused. A
  // full stack skips the increment.
  const bool bTooDeep = !bStackFull && m_nCallDepth++ > kMaxCallDepth;
  bool bNativeLimit = false;
  if (!bStackFull && !bTooDeep && m_pThread && m_pThread->m_nNativeStackLimit) {
    // The address of a local stands for the native stack position. That stack grows downwards, so
    // an address at or below the limit means it is used up.
    const uintptr_t nHere = reinterpret_cast<uintptr_t>(&pCode);
    bNativeLimit = nHere <= m_pThread->m_nNativeStackLimit;
  }
  bool bRan = false;
  if (bStackFull || bTooDeep || bNativeLimit) {
    if (m_pThread && m_pThread->m_bStackReserve) {
      // The first refusal lowers the limit once to give error handling room: 100000 becomes 83466.
      // A limit no larger than the reserve stays, as the unsigned subtraction would reach 0 or
      // wrap.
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
    m_nCodeVersion = pCode->m_pBlock->nCodeVersion;
    m_pOpcodeTable = pOpcodeTableForVersion(m_nCodeVersion);
    pCode->m_bDebugging = false;
    for (;;) {
      RunDispatchLoop(this, pCode, ELoopEnd::kRunFlagCleared);
      // The resume request is used up here. m_bRun must be set again, or the next dispatch loop
      // would return at once.
      if (m_nState == kStateRunning && m_bResume) {
        m_bResume = false;
        m_bRun = true;
        continue;
      }
      if ((m_nState == kStateThreadEnding || m_nState == kStateStopped) && pCode->m_bAbsorbErrors) {
        ResetState();
        continue;
      }
      break;
    }
  }

  // Exit steps.
  if (bRan) --pCode->m_pIp;
  // A return ends this call only, so its state is cleared; other states stay for the caller to
  // see.
  if (m_nState == kStateReturn) ResetState();
  m_nRunFlags = (m_nRunFlags & ~2u) | nKeptRunFlag;
  CRunningCode* pSaved = m_pCodeInstance;
  // bEndLoop works on m_pCodeInstance, so pCode must be current while its loops unwind. Two nested
  // loops leave two saved states and take two calls, the inner one first.
  m_pCodeInstance = pCode;
  while (!pCode->m_savedLoops.empty()) bEndLoop(false);
  m_pCodeInstance = pSaved;
  while (m_pStackTop > pEntryTop) Pop();
  m_nCallDepth = nEntryDepth;
}

void CExecContext::ExecuteNested(CRunningCode* pCode, CStackEntry* pArgBase) noexcept {
  // The save record lives in this native frame and is linked into m_pCallSave, so it must be
  // unlinked before returning.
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
    m_nCodeVersion = m_pCodeInstance->m_pBlock->nCodeVersion;
    m_pOpcodeTable = pOpcodeTableForVersion(m_nCodeVersion);
  }
}

// Evaluates pCode until it returns, then restores the caller's state, flags, code and argument
// base. False means the result slot could not be pushed or the state ended as failed or stopped.
bool CExecContext::bRunInstance(CRunningCode* pCode, void* pElement, CStackEntry* pResult, bool bFlag) noexcept {
  const int32_t nSavedState = m_nState;
  CRunningCode* pSavedCode = m_pCodeInstance;
  CStackEntry* pSavedArgBase = m_pArgBase;
  const uint32_t nSavedRunFlags = m_nRunFlags;
  ResetState();
  m_pCurrentElement = pElement;
  if (!m_pOwnerElement) m_pOwnerElement = pElement;
  m_pCodeInstance = pCode;
  pCode->m_pContext = this;
  // Bits 1 and 2 are set and bit 4 follows bFlag: flags of 4 become 3 without it and 7 with it.
  m_nRunFlags = (m_nRunFlags | 3u) & ~4u;
  if (bFlag) m_nRunFlags |= 4u;

  bool bAnswer = false;
  CStackEntry* pResultSlot = m_pStackTop;
  if (bPushInt32(0, &m_clError)) {
    m_pArgBase = pResultSlot;
    m_nCodeVersion = pCode->m_pBlock->nCodeVersion;
    m_pOpcodeTable = pOpcodeTableForVersion(m_nCodeVersion);
    RunDispatchLoop(this, pCode, ELoopEnd::kStateReturn);
    if (m_nState != kStateEvaluationFailed && m_nState != kStateStopped) {
      bAnswer = true;
      // The result is copied out before the slots down to pResultSlot are popped.
      if (pResult) pResult->Duplicate(*pResultSlot);
    }
    while (!pCode->m_savedLoops.empty()) bEndLoop(false);
  } else {
    RaiseError(&m_clError);
  }
  while (m_pStackTop > pResultSlot) Pop();
  // The run flag was not saved; it follows from the saved state, since states below kStateReturn
  // are running ones.
  m_bRun = nSavedState < kStateReturn;
  m_nState = nSavedState;
  m_nRunFlags = nSavedRunFlags;
  m_pCodeInstance = pSavedCode;
  m_pArgBase = pSavedArgBase;
  if (pSavedCode) {
    m_nCodeVersion = pSavedCode->m_pBlock->nCodeVersion;
    m_pOpcodeTable = pOpcodeTableForVersion(m_nCodeVersion);
  }
  return bAnswer;
}

// The outer loop's state is kept with the code, so Execute and bRunInstance can unwind loops left
// open.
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

bool CExecContext::bEndLoop(bool) noexcept {
  // EndForEach must come first, while m_clLoopState still describes the loop being ended.
  EndForEach(this);
  RestoreLoopState();
  return true;
}
