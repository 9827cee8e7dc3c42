// The dispatch of calls of procedures whose kind says they do not run at
// once in the caller: every ordinary call hands such a procedure here
// first. The call's frame (result slot, n arguments, count) is on the
// caller's stack.
#include "vm/interpreter/calls/SpecialCalls.h"

#include <atomic>

#include "vm/interpreter/calls/CallsByNameContext.h"
#include "vm/interpreter/calls/DeferredCalls.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/calls/MainThreadCalls.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

std::atomic<const SProcedureThreads*> gThreads{nullptr};

// Starts the thread on the n arguments below the count slot on top; the
// whole frame is popped. Call normally (2) when the calling context's
// thread runs this very procedure.
int32_t nCallInThread(CExecContext* p, CCodeEntry* pProcedure, uint32_t n) noexcept {
  const SProcedureThreads* pThreads = gThreads.load();
  if (!pThreads) {
    SetVmError(&p->m_clError, kErrCodeCannotRun);
    return kSpecialFailed;
  }
  if (pThreads->pfnRunsProcedure(*p, *pProcedure)) return kSpecialCallNormally;
  p->Pop();
  const bool bStarted = pThreads->pfnStart(p, pProcedure, n, nProcedureThreadFlags(*pProcedure), &p->m_clError);
  p->PopN(n + 1);
  return bStarted ? kSpecialDone : kSpecialFailed;
}

}  // namespace

void InstallProcedureThreads(const SProcedureThreads* pThreads) noexcept { gThreads.store(pThreads); }

void StopProcedureThreads(const CCodeEntry& procedure) noexcept {
  if (const SProcedureThreads* pThreads = gThreads.load()) pThreads->pfnStopThreadsOf(procedure);
}

int32_t CExecContext::nCallSpecial(SObjectHolder* pPending, CCodeEntry* pProcedure, uint32_t n, bool bWithResult,
                                   CExecContext* pCaller) noexcept {
  const uint32_t nKind = nProcedureKind(*pProcedure);
  if (!(nKind & kProcedureSpecialKinds)) return kSpecialCallNormally;
  // Only a call made on the main thread gives a result: a main-thread
  // procedure that is also of another kind goes that kind's way.
  if (bWithResult && (nKind & (kProcedureSpecialKinds & ~kProcedureOnMainThread))) {
    SetVmError(&m_clError, kErrNoResultOfSpecialCall, pProcedure->name.c_str());
    return kSpecialFailed;
  }
  if (nKind & (kProcedureDeferred | kProcedureDeferredLater)) {
    DeferCall(pPending, pProcedure, n, (nKind & kProcedureDeferred) ? 0 : 1, true, pCaller);
    return kSpecialDone;
  }
  if (nKind & kProcedureOnTimer)
    return nStartTimerProcedure(pPending, pProcedure, 0, n, nProcedurePeriod(*pProcedure), pCaller);
  if (nKind & kProcedureInThread) return nCallInThread(this, pProcedure, n);
  // A main-thread procedure called on the main thread, or while no main
  // thread takes requests, runs as an ordinary call.
  if (bOnMainThread() || !bMainThreadTakesCalls()) return kSpecialCallNormally;
  return bCallOnMainThread(pPending, pProcedure, n, bWithResult) ? kSpecialDone : kSpecialFailed;
}

int32_t CExecContext::nCallQueued(SObjectHolder* pPending, CCodeEntry* pProcedure, uint32_t n) noexcept {
  const uint32_t nKind = nProcedureKind(*pProcedure);
  int32_t nSpecial = kSpecialCallNormally;
  if (nKind & kProcedureOnTimer)
    nSpecial = nStartTimerProcedure(pPending, pProcedure, 0, n, nProcedurePeriod(*pProcedure), this);
  else if (nKind & kProcedureInThread)
    nSpecial = nCallInThread(this, pProcedure, n);
  if (nSpecial != kSpecialCallNormally) return nSpecial == kSpecialDone ? kCallDone : kCallFailed;
  // Calls it queues in turn wait for the next completed call. Like any
  // call, it leaves the caller's mark of a reported error as it was.
  const bool bSavedReported = m_bErrorReported;
  m_bErrorReported = false;
  const int32_t nStatus = StartProcedure(pPending, pProcedure, n, false, 0);
  m_bErrorReported = bSavedReported;
  return nStatus >= kCallFailed ? kCallFailed : nStatus;
}

int32_t nCallSpecialByName(CExecContext* pRunning, SObjectHolder* pPending, CCodeEntry* pProcedure,
                           const SArgumentCopier& copier, CExecContext* pCaller) noexcept {
  const uint32_t nDepth = pRunning->nStackDepth();
  const int32_t n = copier.PushListArguments(pRunning);
  const int32_t nSpecial =
      n < 0 ? kSpecialFailed : pRunning->nCallSpecial(pPending, pProcedure, uint32_t(n), false, pCaller);
  if (pRunning->nStackDepth() > nDepth) pRunning->PopN(pRunning->nStackDepth() - nDepth);
  if (nSpecial == kSpecialCallNormally) return kSpecialByNameNormally;
  if (nSpecial == kSpecialDone) return kNameCallDone;
  if (pCaller != pRunning) {
    pCaller->m_clError.CopyFrom(pRunning->m_clError);
    pRunning->m_clError.Reset();
  }
  return kNameCallFailed;
}
