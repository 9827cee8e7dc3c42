// Deferred calls and timer calls of procedures: a call is taken off the
// caller's stack into a record, queued in one of the context's three
// queues or handed to a timer, and run later with its own frame.
#include "vm/interpreter/calls/DeferredCalls.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <utility>

#include "common/strings/CRefString.h"
#include "common/strings/TextOrEmpty.h"
#include "vm/interpreter/calls/CallsByNameContext.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/interpreter/procedures/ProcedureReferences.h"
#include "vm/interpreter/calls/SpecialCalls.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/types/classes/Instance.h"

namespace {

// Start options of a procedure's timer: created through the flagged
// operation, the call data released with the timer.
constexpr uint32_t kProcedureTimerOptions = 3;
constexpr uint32_t kInstanceGone = kInstanceDestroyed | kInstancePlaceholder;

std::atomic<ITimerService* (*)() noexcept> g_pfnTimerProvider{nullptr};

ITimerService* pTimerServiceOfProvider(void*) noexcept {
  ITimerService* (*pfnProvider)() noexcept = g_pfnTimerProvider.load();
  return pfnProvider ? pfnProvider() : nullptr;
}

// A class instance the call applies to, with a reference of its own.
SObjectHolder HeldInstance(const SObjectHolder* pPending) noexcept {
  if (!pPending || pPending->nKind != kHolderClassInstance || !pPending->pObject) return SObjectHolder{};
  SObjectHolder held = *pPending;
  TakeObjectReference(held);
  return held;
}

bool bInstanceGone(const SObjectHolder& instance) noexcept {
  return instance.pObject && (static_cast<CInstance*>(instance.pObject)->nFlags() & kInstanceGone);
}

void ClearSlots(std::vector<CStackEntry>& slots, CExecContext* pContext) noexcept {
  for (CStackEntry& slot : slots)
    if (slot.m_nOwns) slot.Clear(pContext);
  slots.clear();
}

// Takes the n argument slots below the count slot off the frame of a call:
// moved out when bMove (the frame is then removed without clearing), else
// duplicated.
bool bTakeArguments(CExecContext* p, uint32_t n, bool bMove, std::vector<CStackEntry>* pOut) noexcept {
  try {
    pOut->resize(n);
  } catch (...) {
    return false;
  }
  CStackEntry* pFirst = p->m_pStackTop - 1 - n;
  for (uint32_t i = 0; i < n; ++i) {
    if (bMove) (*pOut)[i].Move(pFirst[i]);
    else (*pOut)[i].Duplicate(pFirst[i]);
  }
  return true;
}

void ReleaseTimerCall(void* pCallData) noexcept {
  auto* pCall = static_cast<STimerCall*>(pCallData);
  if (--pCall->nUses) return;
  ClearSlots(pCall->arguments, pCall->pContext);
  GiveObjectReference(pCall->instance, pCall->pContext);
  delete pCall;
}

// Pushes the frame of a later call (empty result, the argument values,
// their count), calls the procedure without result and pops whatever the
// call left. A queued call's values are moved; it runs as its kind says,
// a timer's call runs the procedure itself.
bool bCallWithValues(CExecContext* p, SObjectHolder* pPending, CCodeEntry* pProcedure,
                     std::vector<CStackEntry>& arguments, bool bQueued) noexcept {
  const bool bMove = bQueued;
  const uint32_t nDepth = p->nStackDepth();
  const uint32_t n = uint32_t(arguments.size());
  bool bDone = p->nEnsureStackRoom(n + 2) == 0 && p->bPushEmpty(&p->m_clError);
  for (uint32_t i = 0; bDone && i < n; ++i) {
    if (bMove) p->m_pStackTop++->Move(arguments[i]);
    else p->m_pStackTop++->Duplicate(arguments[i]);
  }
  if (bMove && bDone) arguments.clear();
  bDone = bDone && p->bPushInt32(int32_t(n), &p->m_clError) &&
          (bQueued ? p->nCallQueued(pPending, pProcedure, n) : p->CallProcedureNow(pPending, pProcedure, n, false, 0)) <
              kCallFailed;
  if (p->nStackDepth() > nDepth) p->PopN(p->nStackDepth() - nDepth);
  return bDone;
}

}  // namespace

CDeferredCall::CDeferredCall(CCodeEntry* pCalled, CExecContext* pHolder, CExecContext* pBy) noexcept
    : pProcedure(pCalled), pQueue(pHolder), pQueuedBy(pBy) {
  if (pQueuedBy != pQueue) pQueuedBy->AddRef();
}

CDeferredCall::~CDeferredCall() {
  ClearSlots(arguments, pQueue);
  GiveObjectReference(instance, pQueue);
  if (pQueuedBy != pQueue) pQueuedBy->Release();
}

void CDeferredCall::Discard() noexcept { delete this; }

int32_t CContextTimers::nTimerOf(const CCodeEntry* pProcedure) const noexcept {
  // A number stopped from elsewhere, or taken over by another context since,
  // no longer runs the procedure.
  CTimerTable* pTable = pMachineTimerTable();
  for (const auto& entry : procedures)
    if (entry.first == pProcedure && pTable->bOwnedBy(entry.second, owner)) return entry.second;
  return -1;
}

void CContextTimers::Track(CCodeEntry* pProcedure, int32_t nTimer) {
  std::erase_if(procedures, [nTimer](const auto& entry) { return entry.second == nTimer; });
  procedures.emplace_back(pProcedure, nTimer);
}

void CContextTimers::StopTimersOf(const CCodeEntry* pProcedure) noexcept {
  CTimerTable* pTable = pMachineTimerTable();
  if (!pTable) return;
  // A number another context started since is no longer this context's.
  for (const auto& entry : procedures)
    if (!pProcedure || entry.first == pProcedure) pTable->bStopOwnedTimer(entry.second, owner);
  procedures.erase(std::remove_if(procedures.begin(), procedures.end(),
                                  [pProcedure](const auto& entry) { return !pProcedure || entry.first == pProcedure; }),
                   procedures.end());
  if (!pProcedure) pTable->StopOwnerTimers(owner);
}

void InstallMachineTimers() noexcept { pMachineTimerTable(); }

CTimerTable* pMachineTimerTable() noexcept {
  static CTimerTable table(pTimerServiceOfProvider, nullptr, nullptr);
  return &table;
}

void SetTimerServiceProvider(ITimerService* (*pfnProvider)() noexcept) noexcept { g_pfnTimerProvider.store(pfnProvider); }

void StopTimerNumber(CExecContext* pContext, int32_t nTimer) noexcept {
  pMachineTimerTable()->bStopTimerEx(nTimer, true);
  if (CContextTimers* pTimers = pContext->m_pTimers.get())
    std::erase_if(pTimers->procedures, [nTimer](const auto& entry) { return entry.second == nTimer; });
}

STimerCall* pTakeTimerCall(STimerRecord* pRecord) noexcept {
  STimerProcedure* pProcedure = pRecord ? pRecord->pProcedure : nullptr;
  auto* pCall = pProcedure ? static_cast<STimerCall*>(pProcedure->pCallData) : nullptr;
  if (!pCall || bInstanceGone(pCall->instance)) return nullptr;
  ++pCall->nUses;
  return pCall;
}

bool bRunTimerCall(STimerCall* pCall, int32_t nTimer) noexcept {
  CContextTimers* pTimers = pCall->pContext->m_pTimers.get();
  const int32_t nOuter = pTimers ? std::exchange(pTimers->nRunning, nTimer) : -1;
  const bool bDone = bCallWithValues(pCall->pContext, pCall->instance.pObject ? &pCall->instance : nullptr,
                                     pCall->pProcedure, pCall->arguments, false);
  if (pTimers) pTimers->nRunning = nOuter;
  ReleaseTimerCall(pCall);
  return bDone;
}

void CExecContext::DeferCall(SObjectHolder* pPending, CCodeEntry* pProcedure, uint32_t n, uint32_t nQueue, bool bPop,
                             CExecContext* pCaller) noexcept {
  auto* pRecord = new (std::nothrow) CDeferredCall(pProcedure, this, pCaller ? pCaller : this);
  const bool bTaken = pRecord && nQueue < kDeferredQueues && bTakeArguments(this, n, bPop, &pRecord->arguments);
  if (bTaken) {
    try {
      DeferredQueue(nQueue).push_back(pRecord);
    } catch (...) {
      // No room in the queue: the values go back to the frame.
      for (uint32_t i = 0; bPop && i < n; ++i) m_pStackTop[-1 - int32_t(n) + int32_t(i)].Move(pRecord->arguments[i]);
      pRecord->Discard();
      if (bPop) PopN(n + 2);
      return;
    }
    pRecord->pElement = m_pOwnerElement ? m_pOwnerElement : m_pCurrentElement;
    pRecord->instance = HeldInstance(pPending);
  } else if (pRecord) {
    pRecord->Discard();
  }
  if (!bPop) return;
  // The moved values belong to the record: the frame goes without clearing.
  if (bTaken) m_pStackTop -= n + 2;
  else PopN(n + 2);
}

std::vector<IDeferredCall*>& CExecContext::DeferredQueue(uint32_t nQueue) noexcept {
  CCodeInstance* pInstance = m_pCodeInstance ? m_pCodeInstance->m_pInstance : nullptr;
  return nQueue == 0 && pInstance ? pInstance->deferredCalls : m_aDeferredCalls[nQueue];
}

void CExecContext::TakeDeferredCalls(CCodeInstance& instance) noexcept {
  MoveDeferredCalls(instance.deferredCalls, m_aDeferredCalls[0]);
}

bool CExecContext::bRunDeferredCalls(uint32_t nLastQueue) noexcept {
  // The queues are emptied first: calls queued while these run wait for
  // the next time.
  std::vector<IDeferredCall*> calls;
  for (uint32_t q = 0; q <= nLastQueue && q < kDeferredQueues; ++q) {
    try {
      calls.insert(calls.end(), m_aDeferredCalls[q].begin(), m_aDeferredCalls[q].end());
    } catch (...) {
      break;  // the rest stays queued for the next time
    }
    m_aDeferredCalls[q].clear();
  }
  bool bDone = true;
  size_t i = 0;
  for (; bDone && i < calls.size(); ++i) {
    auto* pRecord = dynamic_cast<CDeferredCall*>(calls[i]);
    bDone = !pRecord || bRunDeferredCall(pRecord);
    calls[i]->Discard();
  }
  for (; i < calls.size(); ++i) calls[i]->Discard();
  return bDone;
}

bool CExecContext::bRunDeferredCall(CDeferredCall* pRecord) noexcept {
  if (bInstanceGone(pRecord->instance)) return true;
  CExecContext* pBy = pRecord->pQueuedBy;
  CGlobalsOwner* pSavedDefault = m_pDefaultInstance;
  if (pBy != this && pBy->m_pThread != m_pThread) {
    if (pBy->m_pCodeStore != m_pCodeStore) {
      SetVmError(&m_clError, kErrElementOtherProject);
      return false;
    }
    m_pDefaultInstance = pBy->m_pDefaultInstance;
  }
  void* pSavedOwner = m_pOwnerElement;
  m_pOwnerElement = pRecord->pElement;
  const bool bDone = bCallWithValues(this, pRecord->instance.pObject ? &pRecord->instance : nullptr,
                                     pRecord->pProcedure, pRecord->arguments, true);
  m_pOwnerElement = pSavedOwner;
  m_pDefaultInstance = pSavedDefault;
  return bDone;
}

bool CExecContext::bStopProcedure(const std::u16string& name, CXError* pError) noexcept {
  CCodeEntry* pProcedure = nullptr;
  if (!bFindProcedure(name, u"", &pProcedure)) {
    if (pError && pError != &m_clError) pError->CopyFrom(m_clError);
    m_clError.Reset();
    return false;
  }
  // The running code of the procedure leaves its directives.
  if (pRunningProcedure(m_pCodeInstance) == pProcedure) m_pCodeInstance->m_bCountdownDirective = false;
  auto dropCalls = [pProcedure](DeferredCallList& queue) {
    queue.erase(std::remove_if(queue.begin(), queue.end(),
                               [pProcedure](IDeferredCall* pCall) {
                                 auto* pRecord = dynamic_cast<CDeferredCall*>(pCall);
                                 if (!pRecord || pRecord->pProcedure != pProcedure) return false;
                                 pRecord->Discard();
                                 return true;
                               }),
                queue.end());
  };
  // The context's queues and the own lists of the running code and of the
  // code that called it, whose calls reach the context's queue later.
  for (DeferredCallList& queue : m_aDeferredCalls) dropCalls(queue);
  if (m_pCodeInstance && m_pCodeInstance->m_pInstance) dropCalls(m_pCodeInstance->m_pInstance->deferredCalls);
  for (SCallSave* pSave = m_pCallSave; pSave; pSave = pSave->pPrevious)
    if (pSave->pCode && pSave->pCode->m_pInstance) dropCalls(pSave->pCode->m_pInstance->deferredCalls);
  if (m_pTimers) m_pTimers->StopTimersOf(pProcedure);
  StopProcedureThreads(*pProcedure);
  return true;
}

int32_t CExecContext::nStartTimerProcedure(SObjectHolder* pPending, CCodeEntry* pProcedure, int32_t nCountdown,
                                           uint32_t n, int32_t nPeriod, CExecContext* pCaller) noexcept {
  CExecContext* p = pCaller ? pCaller : this;
  if ((nProcedureKind(*pProcedure) & kProcedureSingleTimer) && p->m_pTimers &&
      p->m_pTimers->nTimerOf(pProcedure) != -1)
    return kTimerAlreadyRunning;
  if (!p->m_pTimers) p->m_pTimers.reset(new (std::nothrow) CContextTimers);
  auto* pCall = new (std::nothrow) STimerCall;
  if (!p->m_pTimers || !pCall || !bTakeArguments(this, n, true, &pCall->arguments)) {
    delete pCall;
    PopN(n + 2);
    return 0;
  }
  // The values now belong to the timer's call: the frame goes without
  // clearing.
  m_pStackTop -= n + 2;
  pCall->procedure.pCallData = pCall;
  pCall->procedure.pfnReleaseCallData = ReleaseTimerCall;
  pCall->pContext = p;
  pCall->pProcedure = pProcedure;
  pCall->instance = HeldInstance(pPending);
  pCall->nCountdown = nCountdown;
  STimerStart start;
  start.pProcedure = &pCall->procedure;
  start.pContext = p;
  start.pContextObject = m_pCurrentElement;
  start.nFlags = kProcedureTimerOptions;
  const int32_t nTimer = pMachineTimerTable()->nStartTimer(&p->m_pTimers->owner, nPeriod, start);
  if (nTimer == 0) {
    ReleaseTimerCall(pCall);
    return 0;
  }
  try {
    p->m_pTimers->Track(pProcedure, nTimer);
  } catch (...) {
    pMachineTimerTable()->bStopTimerEx(nTimer, true);
    return 0;
  }
  return 1;
}

int32_t CExecContext::nStartTimerByName(const CStackEntry& procedure, int32_t nPeriod, int32_t nTimer, CXError* pError,
                                        uint32_t nOptions) noexcept {
  CRefString name;
  if (procedure.nToRefString(&name, 0) != 0) {
    SetVmError(pError, kErrNoProcedureReference);
    return 0;
  }
  SProcedureReference* pReference = pNewProcedureRef(pszOrEmpty(name.pszGet()), u"", pError);
  CCodeEntry* pProcedure = pReference ? pReference->pProcedure : nullptr;
  CExecContext* p = pReference && pReference->pContext ? pReference->pContext : this;
  if (pProcedure && !p->m_pTimers) p->m_pTimers.reset(new (std::nothrow) CContextTimers);
  auto* pCall = pProcedure && p->m_pTimers ? new (std::nothrow) STimerCall : nullptr;
  if (!pCall) {
    FreeProcedureReference(pReference);
    return 0;
  }
  pCall->procedure.pCallData = pCall;
  pCall->procedure.pfnReleaseCallData = ReleaseTimerCall;
  pCall->pContext = p;
  pCall->pProcedure = pProcedure;
  pCall->instance = HeldInstance(&pReference->object);
  STimerStart start;
  start.pProcedure = &pCall->procedure;
  start.pContext = p;
  start.pContextObject = m_pCurrentElement;
  start.nRequested = nTimer;
  start.nFlags = nOptions;
  // The reference may hold the last count of the context: it goes once the
  // context has been used.
  const int32_t nStarted = pMachineTimerTable()->nStartTimer(&p->m_pTimers->owner, nPeriod, start);
  if (nStarted == 0) {
    ReleaseTimerCall(pCall);
    FreeProcedureReference(pReference);
    return 0;
  }
  try {
    p->m_pTimers->Track(pProcedure, nStarted);
  } catch (...) {
    pMachineTimerTable()->bStopTimerEx(nStarted, true);
    FreeProcedureReference(pReference);
    return 0;
  }
  FreeProcedureReference(pReference);
  return nStarted;
}

void DeleteContextTimers(CContextTimers* pTimers) noexcept { delete pTimers; }
