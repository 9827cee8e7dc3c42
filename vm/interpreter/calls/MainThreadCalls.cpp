// A procedure called with the arguments on the caller's stack in the thread
// of the main context: directly when the caller runs there (or no main
// thread takes requests), else through a request the main thread runs
// while the caller waits for it.
#include "vm/interpreter/calls/MainThreadCalls.h"

#include <atomic>
#include <semaphore>

#include "common/values/TypeCodes.h"
#include "vm/interpreter/calls/CallsByNameContext.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/interpreter/procedures/ProcedureReferences.h"
#include "vm/types/sequences/ThreadCheckerHints.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

std::atomic<MainThreadPost> gPost{nullptr};

// What the main thread runs for the caller: the procedure and the target
// context, the caller's arguments and result slot, and the outcome.
struct SMainThreadCall {
  SMainThreadCall(const SProcedureReference* pRef, CExecContext* pTo, const CStackEntry* pFrom, uint32_t nCount,
                  CStackEntry* pInto) noexcept
      : pReference(pRef), pTarget(pTo), pFirst(pFrom), n(nCount), pResult(pInto) {}
  const SProcedureReference* pReference;
  CExecContext* pTarget;  // one reference held while the request lives
  const CStackEntry* pFirst;
  uint32_t n;
  CStackEntry* pResult;
  CXError error;
  int32_t nResult = 1;
  std::binary_semaphore done{0};
};

SObjectHolder* pObjectOf(const SProcedureReference& reference, SObjectHolder* pCopy) noexcept {
  *pCopy = reference.object;
  return pCopy->pObject ? pCopy : nullptr;
}

// Wakes the caller: what the run wrote (the result, the error, the
// target's stack) is the caller's again.
void Wake(SMainThreadCall& call) noexcept {
  KP_HAPPENS_BEFORE(&call.done);
  call.done.release();
}

void Refuse(SMainThreadCall& call) noexcept {
  SetVmError(&call.error, kErrCodeCannotRun);
  call.nResult = 0;
}

// On the main thread: the request runs in its target context; a reported
// or failed run gives its error to the caller, and so does a refused one.
// The caller is woken in every case.
void RunMainThreadCall(void* pRequest, bool bRun) noexcept {
  auto* pCall = static_cast<SMainThreadCall*>(pRequest);
  if (!bRun) {
    Refuse(*pCall);
    Wake(*pCall);
    return;
  }
  CExecContext* pTarget = pCall->pTarget;
  const bool bSavedReported = pTarget->m_bErrorReported;
  pTarget->m_bErrorReported = false;
  const SProcedureReference& reference = *pCall->pReference;
  SObjectHolder object;
  const int32_t nStatus =
      pTarget->nRunEventProcedure(reference.pProcedure, nullptr, SArgumentCopier{pCall->pFirst, pCall->n},
                                  pCall->pResult, pObjectOf(reference, &object), reference.pOwnerElement, 0, nullptr,
                                  nullptr);
  if (pTarget->m_bErrorReported) {
    pCall->error.CopyFrom(pTarget->m_clError2);
    pCall->nResult = 0;
  } else if (nStatus >= kNameCallFailed) {
    pCall->error.CopyFrom(pTarget->m_clError);
    pCall->nResult = 0;
  }
  pTarget->m_bErrorReported = bSavedReported;
  Wake(*pCall);
}

// Posts the request to the main thread and waits until it ran; a post
// that is refused (or none) fails. The target's reference is given back.
int32_t nPostAndWait(MainThreadPost pfnPost, SMainThreadCall& call, CXError& error) noexcept {
  if (pfnPost && pfnPost(RunMainThreadCall, &call)) {
    call.done.acquire();
    KP_HAPPENS_AFTER(&call.done);
  } else {
    Refuse(call);
  }
  if (call.nResult == 0) error.CopyFrom(call.error);
  call.pTarget->Release();
  return call.nResult;
}

// The context a request runs in: the reference's, else the project's main
// context, else the caller's.
CExecContext* pTargetOf(CExecContext* pCaller, const SProcedureReference& reference) noexcept {
  if (reference.pContext) return reference.pContext;
  const SProjectLink* pLink = pCaller->m_pProjectLink;
  CExecContext* pMain = pLink && pLink->pProject ? pLink->pProject->pMainContext() : nullptr;
  return pMain ? pMain : pCaller;
}

// The context a main-thread procedure runs in: the context of the owner
// element, else of the window element, else the project's main context,
// else the caller; one reference given.
CExecContext* pMainThreadTarget(CExecContext* pCaller) noexcept {
  if (IEventElementServices* pElements = pElementServices()) {
    for (void* pElement : {pCaller->m_pOwnerElement, pCaller->m_pWindowElement})
      if (CExecContext* pFound = pElement ? pElements->pElementContext(pElement, 0) : nullptr) return pFound;
  }
  SProcedureReference none;
  CExecContext* pTarget = pTargetOf(pCaller, none);
  pTarget->AddRef();
  return pTarget;
}

}  // namespace

bool bMainThreadTakesCalls() noexcept { return gPost.load() != nullptr; }

void SetMainThreadPost(MainThreadPost pfnPost) noexcept { gPost.store(pfnPost); }

int32_t CExecContext::nCallInMainThread(const void* pName, uint32_t n, CXError* pError) noexcept {
  CXError& error = pError ? *pError : m_clError;
  CStackEntry* pFirst = m_pStackTop - n;
  CStackEntry* pResult = pFirst - 2;
  const auto* pSlot = static_cast<const CStackEntry*>(pName);
  const SProcedureReference* pReference = nullptr;
  if (pSlot >= m_pStackBase && pSlot < m_pStackTop) {
    const bool bReference = pSlot->nKind() == kTypeInt32 && pSlot->Get<int32_t>() != 0;
    if (!bReference) {
      SetVmError(&error, kErrNoProcedureReference);
      return 0;
    }
    pReference = reinterpret_cast<const SProcedureReference*>(uintptr_t(uint32_t(pSlot->Get<int32_t>())));
  }
  const MainThreadPost pfnPost = gPost.load();
  if (!pfnPost || bOnMainThread()) {
    SObjectHolder object;
    const int32_t nStatus =
        pReference ? nCallProcedureFor(pReference->pProcedure, SArgumentCopier{pFirst, n}, pResult,
                                       pObjectOf(*pReference, &object), pReference->pOwnerElement, 0,
                                       pReference->pContext)
                   : nCallByName(static_cast<const char16_t*>(pName), kLookupProcedure, pFirst, n, pResult, 0);
    if (nStatus < kNameCallFailed) return 1;
    if (&error != &m_clError) {
      error.CopyFrom(m_clError);
      m_clError.Reset();
    }
    return 0;
  }
  SProcedureReference* pOwned = nullptr;
  if (!pReference) {
    pOwned = pNewProcedureRef(static_cast<const char16_t*>(pName), u"", &error);
    if (!pOwned) return 0;
    pReference = pOwned;
  }
  SMainThreadCall call(pReference, pTargetOf(this, *pReference), pFirst, n, pResult);
  call.pTarget->AddRef();
  const int32_t nResult = nPostAndWait(pfnPost, call, error);
  FreeProcedureReference(pOwned);
  return nResult;
}

bool CExecContext::bCallOnMainThread(SObjectHolder* pPending, CCodeEntry* pProcedure, uint32_t n,
                                     bool bWithResult) noexcept {
  const MainThreadPost pfnPost = gPost.load();
  CStackEntry* pFirst = m_pStackTop - 1 - n;
  SProcedureReference reference;
  reference.pProcedure = pProcedure;
  reference.pOwnerElement = m_pOwnerElement;
  if (pPending) reference.object = *pPending;
  SMainThreadCall call(&reference, pMainThreadTarget(this), pFirst, n, pFirst - 1);
  const bool bDone = nPostAndWait(pfnPost, call, m_clError) != 0;
  PopN(n + 1);
  if (!bWithResult) Pop();
  return bDone;
}
