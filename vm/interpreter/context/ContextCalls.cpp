// Calls of a procedure in another context: the caller's arguments are
// copied onto the target's stack, the procedure runs in the target (its
// code store, its globals, its state) inside a message frame, and its
// result is written straight into the caller's result slot. A window's
// procedure runs in the window's context, or, when that context belongs to
// another thread, in the calling context with the window's globals.
#include "vm/interpreter/procedures/ProcedureCalls.h"

#include "common/values/TypeCodes.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codestore/CodeStore.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The message frame of a call that runs in another context.
constexpr int32_t kFrameCallInContext = 10;
constexpr uint32_t kErrOtherProject = 1141;

// Pushes copies of the n arguments that end at pLast and their count.
bool bPushArgumentCopies(CExecContext* p, const CStackEntry* pLast, uint32_t n) noexcept {
  if (p->nEnsureStackRoom(n + 1) != 0) return false;
  const CStackEntry* pFirst = pLast + 1 - int32_t(n);
  for (uint32_t i = 0; i < n; ++i) p->m_pStackTop++->Duplicate(pFirst[i]);
  return p->bPushInt32(int32_t(n), &p->m_clError);
}

}  // namespace

int32_t CExecContext::CallInContext(CExecContext* pTarget, SObjectHolder* pPending, CCodeEntry* pProcedure,
                                    uint32_t n, void* pOwnerElement, bool bWithResult, uint32_t nCallFlags) noexcept {
  const bool bSavedReported = pTarget->m_bErrorReported;
  pTarget->m_bErrorReported = false;
  const int32_t nStatus =
      pTarget->RunInContext(pPending, this, pProcedure, n, pOwnerElement, bWithResult, nCallFlags, m_pStackTop - 2);
  const bool bReported = pTarget->m_bErrorReported;
  pTarget->m_bErrorReported = bSavedReported;
  m_bErrorReported = bReported;
  if (nStatus > kCallNothingRun) {
    if (pTarget != this) m_clError.CopyFrom(pTarget->m_clError);
    return kCallFailed;
  }
  PopN(n + 1);
  if (!bWithResult) Pop();
  if (bReported && pTarget != this) m_clError2.CopyFrom(pTarget->m_clError2);
  return nStatus;
}

int32_t CExecContext::RunInContext(SObjectHolder* pPending, CExecContext* pCaller, CCodeEntry* pProcedure, uint32_t n,
                                   void* pOwnerElement, bool bWithResult, uint32_t nCallFlags,
                                   CStackEntry* pLastArgument) noexcept {
  AddRef();
  if (!bPushMessageFrame(kFrameCallInContext, pProcedure)) {
    Release();
    return kCallFailed;
  }
  m_pArgBase = nullptr;
  if (pCaller != this) m_pCodeInstance = nullptr;
  const uint32_t nSavedRunFlags = m_nRunFlags;
  m_nRunFlags = pCaller->m_nRunFlags;
  m_pResultValue = nullptr;
  m_pCallSave = nullptr;
  const uint32_t nDepth = nStackDepth();
  int32_t nStatus = kCallFailed;
  const bool bBound = !(nCallFlags & kCallBindObjectData) || bBindObjectData(pPending);
  if (bBound && bPushArgumentCopies(this, pLastArgument, n))
    nStatus = RunCopiedCall(pPending, pCaller, pProcedure, n, pOwnerElement, bWithResult, nCallFlags,
                            pLastArgument - n);
  else
    PopN(nStackDepth() - nDepth);
  m_nRunFlags = nSavedRunFlags;
  PopMessageFrame();
  Release();
  return nStatus;
}

int32_t CExecContext::RunCopiedCall(SObjectHolder* pPending, CExecContext* pCaller, CCodeEntry* pProcedure, uint32_t n,
                                    void* pOwnerElement, bool bWithResult, uint32_t nCallFlags,
                                    CStackEntry* pResultSlot) noexcept {
  CCodeStore* pStore = pStoreOf(this);
  CCodeInstance* pInstance = nullptr;
  int32_t nStatus = kCallStoreFailed;
  if (!pStore || !m_pCodeHost || !pProcedure)
    SetVmError(&m_clError, kErrProcedureNotFound, pProcedure ? pProcedure->name.c_str() : u"");
  else
    nStatus = nCallStatusOfModule(pStore->nGetInstance(pProcedure, &pInstance, m_pCodeHost, &m_clError));
  if (nStatus == kCallCannotRun) {
    SetVmError(&m_clError, kErrCodeCannotRun);
    nStatus = kCallFailed;
  } else if (nStatus == kCallNothingRun && bEmptyResultRefused(this, bWithResult, nCallFlags)) {
    SetVmError(&m_clError, kErrNoResult, pProcedure->name.c_str());
    nStatus = kCallFailed;
  }
  if (nStatus != kCallDone) {
    PopN(n + 1);
    return nStatus;
  }
  const CTakenRun taken(m_runRecords);
  SProcedureRun& run = *taken;
  if (bEnterCall(pPending, pInstance, n, nCallFlags, run)) {
    m_pArgBase = pResultSlot;
    CExecContext* pSavedOwner = m_pOwnerContext;
    ITestRun* pSavedTestRun = m_pTestRun;
    pCaller->AddRef();
    m_pOwnerContext = pCaller;
    m_pTestRun = pCaller->m_pTestRun;
    Execute(pOwnerElement, pOwnerElement, nullptr);
    m_pTestRun = pSavedTestRun;
    m_pOwnerContext = pSavedOwner;
    pCaller->Release();
  } else {
    if (!run.pInstance) pInstance->Delete();
    nStatus = kCallFailed;
  }
  PopN(n + 1);
  if (nStatus < kCallFailed && bWithResult && m_nState == kStateRunning &&
      !bCheckProcedureResult(run.code, pProcedure, true))
    nStatus = kCallFailed;
  LeaveCall(run);
  return nStatus;
}

int32_t CExecContext::CallInWindowContext(void* pWindow, CCodeEntry* pProcedure, bool bPrepare, bool bWithResult,
                                          uint32_t nCallFlags) noexcept {
  CExecContext* pWindowContext = pContextOfWindow(pWindow);
  if (!pWindowContext) return 0;
  uint32_t n = nCountOnTop(this);
  if (pProcedure && (!bCallFitsStack(this, n) || !(pProcedure = pArrangeArguments(this, pProcedure, bPrepare, &n)))) {
    pWindowContext->Release();
    return 0;
  }
  m_pResolveScope = nullptr;
  CExecContext* pRunning = pWindowContext;
  CGlobalsOwner* pSavedDefault = m_pDefaultInstance;
  if (pWindowContext->m_pThread != m_pThread) {
    if (pWindowContext->m_pCodeStore != m_pCodeStore) {
      SetVmError(&m_clError, kErrOtherProject);
      pWindowContext->Release();
      return 0;
    }
    // The call never runs on the window's thread: here, with its globals.
    pRunning = this;
    m_pDefaultInstance = pWindowContext->m_pDefaultInstance;
  }
  const bool bSavedReported = pRunning->m_bErrorReported;
  pRunning->m_bErrorReported = false;
  const int32_t nStatus =
      pRunning->RunInContext(nullptr, this, pProcedure, n, pWindow, bWithResult, nCallFlags, m_pStackTop - 2);
  const bool bReported = pRunning->m_bErrorReported;
  pRunning->m_bErrorReported = bSavedReported;
  m_bErrorReported = false;
  const bool bDone = nStatus < kCallFailed;
  if (bDone) {
    PopN(n + 1);
    if (!bWithResult) Pop();
    if (!(nCallFlags & kCallNoNonFatalHandling) && bReported) {
      // The warning the call reported is the caller's to handle now.
      if (pRunning != this) m_clError2.CopyFrom(pRunning->m_clError2);
      bHandleNonFatalError();
    }
  } else {
    PopN(n + 2);
    if (pRunning != this) m_clError.CopyFrom(pRunning->m_clError);
  }
  m_pDefaultInstance = pSavedDefault;
  pWindowContext->Release();
  return bDone ? 1 : 0;
}
