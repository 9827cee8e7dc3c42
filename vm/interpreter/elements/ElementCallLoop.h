#pragma once
// The loop every call into a built-in runs: plain element calls, method
// calls on a class instance and the methods of the machine's own types.
// Each road prepares its own arguments and makes its own call; the loop
// keeps what all of them share: the call record, the component's context
// record and the component-variable lock, the status handling with its
// retries and new look-ups, and the debugger's notice.
#include <array>

#include "common/component/ComponentBase.h"
#include "common/errors/CXError.h"
#include "vm/interpreter/elements/ElementCallRecords.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/interpreter/project/ProjectLink.h"

// The element record the status handling is given for a native call that
// reaches no element (a call operator, a method of the machine's types): no
// function is named in its errors.
extern const SElementRecord kNoElementRecord;

// The request's element as the status handling asked for it again (the
// record's component and element, the syntax chosen anew): false with the
// error in m_clError.
bool bLookUpElementAgain(CExecContext* pContext, SElementCallRequest& request,
                         const CElementCallRecord& record) noexcept;
// Names the element in the error of an argument preparation that failed.
void NameFailedElementCall(CExecContext* pContext, const SElementCallRequest& request) noexcept;
// The error a call reported, for its status handling: a library's error
// object (shared by every thread that calls the library) is copied into
// the context's third error object and emptied, so it is read only while
// the call still holds the lock. Null when there is no error.
CXError* pTakeCallError(CExecContext* pContext, CXError* pCallError) noexcept;
// Reports, for an element call, that the calling thread is inside calls of
// more libraries than it can keep its current calls for.
void RefuseCallBeyondKeptLibraries(CExecContext* pContext, const SElementCallRequest& request) noexcept;
// Whether the request's syntax is a method form.
inline bool bMethodSyntax(const SElementCallRequest& request) noexcept {
  return (pElementSyntaxes(*request.pElement)[request.nSyntax].flags & kSyntaxMethod) != 0;
}
// Sends the request to the first handler of the context's chain, as a
// method call (on the request's object, else on the class instance of its
// first slot) or as an element call. A call that hands back a new look-up
// is sent again for the element it found: as a method call when its
// syntax is a method, else as an element call.
uint32_t nSendElementRequest(CExecContext* pContext, SElementCallRequest& request, bool bMethod) noexcept;

// How a road's loop treats what the status handling leaves to its caller.
enum : uint32_t {
  // A new look-up goes back to the caller (kCallStatusLookUpAgain, the
  // request holding the element found anew) instead of being called here.
  kLoopHandsLookUpBack = 0x1,
  // A level that no call answers with, and a new look-up of a call that
  // reaches no element, fail the call.
  kLoopRefusesUnsettledLevels = 0x2,
  // A new look-up that chose a method syntax goes back to the caller, as
  // with kLoopHandsLookUpBack: the road calls no method form.
  kLoopHandsMethodLookUpBack = 0x4,
};
// Whether the call's error is one kLoopRefusesUnsettledLevels refuses;
// when it is, the error is moved into m_clError.
bool bRefuseUnsettledLevel(CExecContext* pContext, CXError& callError, bool bElementCall) noexcept;
// True, after stopping the context, when a fatal error has ended the
// program while the call ran: no further code of the caller runs.
bool bStopAfterFatalEnd(CExecContext* pContext) noexcept;

// Runs the request's call until its status handling lets it go. A request
// with a component interface is an element call: its record is the
// current element call and the component's context record while the call
// runs, the component-variable lock is held around it in multithreaded
// mode (unless the element runs without lock), a new look-up is honoured
// and a success is noticed by the debugger. A request without interface
// (pElement then a record of no element) gets the status handling only.
//   prepare(request, ppArguments) -> bool: the road's argument block;
//   call(request, record, ppArguments) -> CXError*: makes the call and
//   gives the error object it reported into (null: none).
// The status handling empties *pResult before a new try. kCallStatusGoOn,
// kCallStatusStop (the run stops, or the lock was not taken), or
// kCallStatusFailed with the error in m_clError; with kLoopHandsLookUpBack
// or kLoopHandsMethodLookUpBack among the options also
// kCallStatusLookUpAgain. A thread stopped during a wait inside the call
// has lost the lock: the call's error is left unread and the run stops.
template <class Prepare, class Call>
int nRunElementCall(CExecContext* p, SElementCallRequest& request, CStackEntry* pResult, Prepare&& prepare,
                    Call&& call, uint32_t nOptions = 0) noexcept {
  // The status handling finds the result slot by the slots above it.
  const int32_t nAboveResult = int32_t(p->m_pStackTop - pResult) - 1;
  CElementCallRecord record{p, request.nComponent, request.nElement, uint32_t(request.nSyntax),
                            uint32_t(request.nArgCount), 0, 0};
  for (;;) {
    const bool bElementCall = request.pInterface != nullptr;
    record.nSyntax = uint32_t(request.nSyntax);
    record.bLockRequired = bElementCall && !(request.pElement->flags & kElementWithoutLock) ? 1 : 0;
    record.bLockHeld = 0;
    std::array<void*, kArgumentBlockSize> apArguments{};
    if (!prepare(request, apArguments.data())) {
      if (bElementCall) NameFailedElementCall(p, request);
      return kCallStatusFailed;
    }
    if (p->m_nState != kStateEvaluating) p->m_bErrorWarning = false;
    if (record.bLockRequired && bMultiThreadMode()) {
      if (!p->m_pfnLockComponentVariables(p)) return kCallStatusStop;
      record.bLockHeld = 1;
    }
    CComponentBase* pInterface = request.pInterface;
    void* pPreviousInComponent = bElementCall ? pInterface->pSetContext(&record) : nullptr;
    if (bElementCall && pInterface->context() != &record) {
      if (record.bLockHeld) p->m_pfnUnlockComponentVariables(p);
      p->ReleaseCallTemporaries();
      RefuseCallBeyondKeptLibraries(p, request);
      return kCallStatusFailed;
    }
    CElementCallRecord* pPrevious = p->m_pCurrentElementCall;
    if (bElementCall) p->m_pCurrentElementCall = &record;
    CXError* pCallError = call(request, record, apArguments.data());
    p->m_pCurrentElementCall = pPrevious;
    // A call begun alone (one that started a thread) steps out of the
    // library under the lock once other threads run.
    if (record.bLockRequired && !record.bLockHeld && bMultiThreadMode() && p->m_pfnLockComponentVariables(p))
      record.bLockHeld = 1;
    const bool bLockLost =
        record.bLockRequired && bMultiThreadMode() && !(record.bLockHeld && bComponentVariablesStillHeld());
    CXError* pError = bLockLost ? nullptr : pTakeCallError(p, pCallError);
    if (bElementCall) pInterface->pSetContext(pPreviousInComponent);
    if (record.bLockHeld) p->m_pfnUnlockComponentVariables(p);
    p->ReleaseCallTemporaries();
    if (bLockLost) return kCallStatusStop;
    if (pError && (nOptions & kLoopRefusesUnsettledLevels) && bRefuseUnsettledLevel(p, *pError, bElementCall))
      return kCallStatusFailed;

    int nStatus = kCallStatusGoOn;
    if (bStopAfterFatalEnd(p)) {
      if (pError) pError->Reset();
      nStatus = kCallStatusStop;
    } else if (pError) {
      nStatus = p->HandleElementCallStatus(*pError, request.nComponent, *request.pElement, record.nSyntax,
                                           nAboveResult, request.nFlags);
    }
    switch (nStatus) {
      case kCallStatusGoOn:
        if (bElementCall) NotifyDebuggerElementCall(p, request.nComponent, request.nElement, *pResult);
        return kCallStatusGoOn;
      case kCallStatusStop:
        return kCallStatusStop;
      case kCallStatusRetry:
        continue;
      case kCallStatusLookUpAgain:
        if (!bElementCall || !bLookUpElementAgain(p, request, record)) return kCallStatusFailed;
        if ((nOptions & kLoopHandsLookUpBack) || ((nOptions & kLoopHandsMethodLookUpBack) && bMethodSyntax(request)))
          return kCallStatusLookUpAgain;
        continue;
      default:
        return kCallStatusFailed;
    }
  }
}
