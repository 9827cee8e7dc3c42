// The search for the handling of an error or an exception along the running
// code of a context (innermost first), then in the context's owner and in
// the records kept for the whole context. A handler found moves the
// instruction positions: the code that handles goes on at its label or its
// closing sequence, every code called from it leaves at its closing
// sequence.
#include <vector>

#include "vm/interpreter/errors/ErrorHandlingRecords.h"
#include "vm/interpreter/errors/HandlerLoops.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/types/state/ThreadRecord.h"

namespace {

// The running code of the context, innermost first; empty without code or
// memory.
std::vector<CRunningCode*> RunningChain(const CExecContext& context) noexcept {
  std::vector<CRunningCode*> chain;
  if (!context.m_pCodeInstance) return chain;
  try {
    chain.push_back(context.m_pCodeInstance);
    for (const SCallSave* pSave = context.m_pCallSave; pSave; pSave = pSave->pPrevious)
      if (pSave->pCode && pSave->pCode != chain.back()) chain.push_back(pSave->pCode);
  } catch (...) {
  }
  return chain;
}

uint32_t nHeadAction(const CHandlingRecord* pRecord) noexcept { return pRecord ? pRecord->m_nAction : kActionNone; }

enum class EStep { kNext, kFound, kStop };

// The decision of one code's head record; the position is moved when it
// takes the error.
EStep RecordStep(CRunningCode& code, CHandlerSearch& search, CHandlingRecord* pRecord, bool bException) noexcept {
  search.pRecord = pRecord;
  search.nAction = nHeadAction(pRecord);
  // Without a record, a code with its own CASE ERROR or CASE EXCEPTION
  // section goes to that section.
  if (!pRecord && (bException ? nExceptionLabel(code) : nErrorLabel(code))) search.nAction = kActionGotoLabel;
  switch (nActionCode(search.nAction)) {
    case kActionCaller:
      return EStep::kNext;
    case kActionGotoLabel: {
      // A label outside the code (damaged code) is taken as none, as the
      // local blocks' handlers are.
      const uint32_t nLabel = bException ? nExceptionLabel(code) : nErrorLabel(code);
      if (!nLabel || nLabel >= code.m_pBlock->nSize) {
        search.nAction = kActionNone;
        return EStep::kNext;
      }
      code.SetPosition(nLabel);
      return EStep::kFound;
    }
    case kActionLeave:
    case kActionLeaveMessage:
      code.m_handling.nResumeKind = kResumeNormal;
      code.SetPosition(nExitPosition(code));
      return EStep::kFound;
    case kActionLeaveValue:
    case kActionLeaveValueMessage:
      code.m_handling.nResumeKind =
          pRecord->bHasValue() ? (bException ? kResumeExceptionValue : kResumeErrorValue) : kResumeNormal;
      code.SetPosition(nExitPosition(code));
      return EStep::kFound;
    case kActionNone:
      return bException ? EStep::kNext : EStep::kStop;
    default:
      return EStep::kStop;
  }
}

// The code at nFound handles: every code it called leaves with the
// unwinding resume kind (their loops are ended already).
void UnwindTo(const std::vector<CRunningCode*>& chain, size_t nFound, int32_t nResumeKind) noexcept {
  for (size_t i = 0; i < nFound; ++i) {
    chain[i]->m_handling.nResumeKind = nResumeKind;
    chain[i]->SetPosition(nExitPosition(*chain[i]));
  }
}

}  // namespace

void CExecContext::FindErrorHandlerInChain(CHandlerSearch& search) noexcept {
  const std::vector<CRunningCode*> chain = RunningChain(*this);
  if (chain.empty()) return;
  for (size_t i = 0; i < chain.size(); ++i) {
    const EStep step = RecordStep(*chain[i], search, chain[i]->m_handling.pErrorRecords, false);
    if (step == EStep::kStop) return;
    if (step == EStep::kFound) {
      EndLoopsLeftByHandler(this, chain, i, search.nAction);
      UnwindTo(chain, i, kResumeErrorUnwind);
      search.pFound = this;
      return;
    }
  }
  if (m_pOwnerContext && m_pOwnerContext != this && !m_bSearchGuard) {
    m_bSearchGuard = true;
    m_pOwnerContext->FindErrorHandlerInChain(search);
    m_bSearchGuard = false;
  }
}

void CExecContext::FindErrorHandler(CHandlerSearch& search) noexcept {
  FindErrorHandlerInChain(search);
  if (nActionCode(search.nAction) == kActionCaller) {
    for (CExecContext* p = this; p; p = p->m_pParent) {
      if (!p->m_pSavedInstance) continue;
      CHandlingRecord* pRecord = p->m_pSavedInstance->m_handling.pErrorRecords;
      const uint32_t nAction = nHeadAction(pRecord);
      if (nActionCode(nAction) == kActionCaller) continue;
      search.nAction = nAction;
      search.pRecord = pRecord;
      search.pFound = p;
      if (nActionCode(nAction) >= kActionCallProcedure) break;
    }
  }
  if (nActionCode(search.nAction) != kActionCaller && search.pFound && search.pFound != this) {
    bChangeUnlessStopped(kStatePendingError);
    m_pErrorContext = search.pFound;
  }
}

void CExecContext::FindExceptionHandlerInChain(CHandlerSearch& search) noexcept {
  const std::vector<CRunningCode*> chain = RunningChain(*this);
  if (chain.empty()) return;
  for (size_t i = 0; i < chain.size(); ++i) {
    CRunningCode& code = *chain[i];
    if (code.m_bInHandler) continue;
    EStep step = EStep::kNext;
    const uint32_t nBlock = nAskLocalBlocks(&code);
    if (nBlock != kActionNone) {
      search.nAction = nBlock;
      search.pRecord = nullptr;
      step = EStep::kFound;
    } else {
      step = RecordStep(code, search, code.m_handling.pExceptionRecords, true);
    }
    if (step == EStep::kStop) return;
    if (step == EStep::kFound) {
      EndLoopsLeftByHandler(this, chain, i, search.nAction);
      UnwindTo(chain, i, kResumeExceptionUnwind);
      search.pFound = this;
      return;
    }
  }
  if (m_pOwnerContext && m_pOwnerContext != this && !m_bSearchGuard) {
    m_bSearchGuard = true;
    m_pOwnerContext->FindExceptionHandlerInChain(search);
    m_bSearchGuard = false;
  }
}

void CExecContext::FindContextWideExceptionHandler(CHandlerSearch& search) noexcept {
  if (CRunningCode* pHeld = m_pHeldInstance) {
    CHandlingRecord* pRecord = pHeld->m_handling.pExceptionRecords;
    uint32_t nAction = nHeadAction(pRecord);
    if (nActionCode(nAction) == kActionGotoLabel && !nExceptionLabel(*pHeld)) nAction = kActionNone;
    search.nAction = nAction;
    search.pRecord = pRecord;
    if (nActionCode(nAction) >= kActionGotoLabel) {
      bChangeUnlessStopped(kStatePendingException);
      search.pFound = this;
      if (m_pPendingException) m_pPendingException->Release();
      m_pPendingException = pHeld;
      m_pHeldInstance = nullptr;
    }
    return;
  }
  if (m_pParent && m_pParent != this) {
    m_pParent->FindContextWideExceptionHandler(search);
    if (bIsActiveAction(search.nAction)) {
      bChangeUnlessStopped(kStateAncestorHandles);
    }
  }
}

void CExecContext::FindOwnerExceptionHandler(CHandlerSearch& search) noexcept {
  CExecContext* pOwner = m_pOwnerContext;
  if (!pOwner || pOwner == m_pParent || pOwner == this || m_bSearchGuard) return;
  m_bSearchGuard = true;
  pOwner->FindContextWideExceptionHandler(search);
  if (nActionCode(search.nAction) == kActionNone) pOwner->FindOwnerExceptionHandler(search);
  m_bSearchGuard = false;
}

void CExecContext::FindExceptionHandler(CHandlerSearch& search) noexcept {
  const int32_t nBefore = m_nState;
  FindExceptionHandlerInChain(search);
  if (nActionCode(search.nAction) == kActionNone && m_pThread) FindContextWideExceptionHandler(search);
  if (nActionCode(search.nAction) == kActionNone) FindOwnerExceptionHandler(search);
  if (nActionCode(search.nAction) != kActionNone && search.pFound && search.pFound != this) {
    // The stop this search set for an ancestor's handler (16) gives way to
    // the wait for that handler; a stop asked from outside stays.
    if (nBefore == kStateAncestorHandles || !bChangeFrom(kStateAncestorHandles, kStatePendingException))
      bChangeUnlessStopped(kStatePendingException);
    m_pChild = search.pFound;
  }
}
