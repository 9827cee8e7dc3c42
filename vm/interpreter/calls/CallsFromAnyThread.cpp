// A procedure called back into its context from whatever thread the caller
// runs on: on the context's own thread it runs there; from another thread
// it runs in a context of the calling thread that shares the target's
// project, so that a context is only ever used by its own thread.
#include <vector>

#include "common/values/TypeCodes.h"
#include "platform/Threads.h"
#include "vm/interpreter/calls/CallsByNameContext.h"
#include "vm/interpreter/context/ContextCodeHost.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/procedures/ProcedureReferences.h"
#include "vm/code/threads/ThreadContexts.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/types/state/CurrentExecContext.h"
#include "vm/types/state/SingleThreadMode.h"

namespace {

// Runs the call in the context and hands a failure's error on.
bool bRunIn(CExecContext* pContext, const SProcedureReference& record, const SArgumentCopier& copier,
            CStackEntry* pResult, uint32_t nCallFlags, CXError* pError) noexcept {
  SObjectHolder pending = record.object;
  const int32_t nStatus = pContext->nRunEventProcedure(record.pProcedure, nullptr, copier, pResult,
                                                       pending.pObject ? &pending : nullptr, record.pOwnerElement,
                                                       nCallFlags, nullptr, nullptr);
  if (nStatus < kNameCallFailed) return true;
  if (pError && pError != &pContext->m_clError) {
    pError->CopyFrom(pContext->m_clError);
    pContext->m_clError.Reset();
  }
  return false;
}

// The context of the calling thread for a call into pTarget: the given
// record's current one, the thread's own (a language thread's, a host
// thread's), or one made for this call (*pbMade), sharing the target's
// project and code.
CExecContext* pCallingThreadContext(CExecContext* pTarget, SThreadRecord* pThread, bool* pbMade) noexcept {
  *pbMade = false;
  if (pThread && pThread->m_pCurrentContext) return pThread->m_pCurrentContext;
  if (CExecContext* pOwn = pThreadExecContext()) return pOwn;
  if (SLanguageThread* pOwn = pCurrentLanguageThread()) return &pOwn->context;
  CExecContext* pContext = pCreateThreadContext(pTarget);
  if (!pContext) return nullptr;
  *pbMade = true;
  pContext->m_pCodeStore = pTarget->m_pCodeStore;
  pContext->m_pThread->m_nThreadId = platform::CurrentThreadId();
  pContext->m_pThread->m_pCurrentContext = pContext;
  return pContext;
}

// An indirection (74) to each argument slot, so that the call writes what
// its parameters passed by reference end with back into the slots: the
// caller waits for the call, whichever thread runs it. A list of slots
// stays as it is, to be given as its elements, and an empty slot stays an
// argument not given. False without memory.
bool bDesignateEach(CStackEntry* pArguments, uint32_t n, std::vector<CStackEntry>* pOut) noexcept {
  try {
    pOut->resize(n);
  } catch (...) {
    return false;
  }
  for (uint32_t i = 0; i < n; ++i) {
    if (pArguments[i].nKind() == kSlotList || pArguments[i].nKind() == kTypeEmpty)
      (*pOut)[i].Assign(pArguments[i]);
    else
      (*pOut)[i].SetIndirection(&pArguments[i]);
  }
  return true;
}

}  // namespace

bool bIsCallingThread(const SThreadRecord* pThread) noexcept {
  return !pThread || pThread->m_nThreadId == 0 || pThread->m_nThreadId == platform::CurrentThreadId();
}

bool CExecContext::bCallFromAnyThread(const SProcedureReference& record, CStackEntry* pArguments, uint32_t n,
                                      CStackEntry* pResult, uint32_t nCallFlags, SThreadRecord* pThread,
                                      CXError* pError) noexcept {
  CExecContext* pTarget = record.pContext;
  if (!pTarget || !pTarget->bIsUsable()) return true;
  std::vector<CStackEntry> indirections;
  if (!bDesignateEach(pArguments, n, &indirections)) {
    SetVmError(pError, kErrNoMemory);
    return false;
  }
  const SArgumentCopier copier{indirections.data(), n};
  if (bIsCallingThread(pTarget->m_pThread)) return bRunIn(pTarget, record, copier, pResult, nCallFlags, pError);
  // From now on more than one thread runs the project's code.
  AddThreadRecordInUse();
  bool bMade = false;
  CExecContext* pContext = pCallingThreadContext(pTarget, pThread, &bMade);
  bool bDone = false;
  if (!pContext) {
    SetVmError(pError, kErrNoMemory);
  } else if (bMade) {
    CContextCodeHost host(*pContext);
    pContext->m_pCodeHost = &host;
    bDone = bRunIn(pContext, record, copier, pResult, nCallFlags, pError);
    pContext->m_pCodeHost = nullptr;
    EndThreadContext(pContext);
  } else {
    bDone = bRunIn(pContext, record, copier, pResult, nCallFlags, pError);
  }
  DropThreadRecordInUse();
  return bDone;
}
