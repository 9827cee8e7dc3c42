// The event runner: the code of an element, named by its three numbers,
// runs in a message frame with the arguments its caller pushed; the state
// a handler search left behind (a pending error or exception handler) is
// consumed once the code ends.
#include "vm/interpreter/elements/ElementCode.h"

#include <utility>

#include "vm/interpreter/debugging/DebuggerLink.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/calls/MessageFrames.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/interpreter/procedures/ProcedureSearch.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/types/state/ThreadRecord.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codestore/CodeEntry.h"
#include "vm/code/codestore/CodeStore.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The line reported by the internal stop of a run without its arguments.
constexpr int32_t kLineArgumentsMissing = 2105;

// A class instance being destroyed (or a placeholder) cannot be the object
// code runs on.
bool bObjectGone(const SObjectHolder& object) noexcept {
  if (object.nKind != kHolderClassInstance || !object.pObject) return false;
  return (static_cast<CInstance*>(object.pObject)->nFlags() & (kInstanceDestroyed | kInstancePlaceholder)) != 0;
}

// While a thread is stopped in the debugger, element code waits, unless
// the run's flags ask for it anyway.
constexpr uint32_t kRunWhileDebuggerStopped = 0x2;
bool bDebuggerHolds(const CExecContext* p, uint32_t nFlags) noexcept {
  return !(nFlags & kRunWhileDebuggerStopped) && bDebuggerHoldsThreads(p);
}

bool bIsolatedFamily(uint32_t nEvent) noexcept {
  const uint32_t nFamily = nEvent >> 16;
  return nFamily >= kFirstIsolatedFamily && nFamily <= kLastIsolatedFamily;
}

// Runs the handler that a search left pending (states 20 and 21) and
// consumes the state (20-22); a stop asked meanwhile stays, and no handler
// runs then.
int32_t nConsumePendingState(CExecContext* p, int32_t nOutcome) noexcept {
  const int32_t nState = p->m_nState;
  if (nState < kStatePendingError || nState > kStateOutsideHandled || !p->bResetFrom(nState)) return nOutcome;
  if (nState == kStatePendingError) {
    CExecContext* pTarget = p->m_pErrorContext ? p->m_pErrorContext : p;
    return pTarget->bRunPendingErrorHandler() ? kElementCodeRun : kElementCodeFailed;
  }
  if (nState == kStatePendingException) {
    CExecContext* pTarget = p->m_pChild ? p->m_pChild : p;
    return pTarget->bRunPendingException() ? kElementCodeRun : kElementCodeFailed;
  }
  return nOutcome;
}

// An outcome as the entry points answer it: a failure is reported when the
// caller gives no error object, else copied to it.
bool bAcceptOutcome(CExecContext* p, int32_t nOutcome, CXError* pError) noexcept {
  switch (nOutcome) {
    case kElementCodeRun:
    case kElementCodeNone: return true;
    case kElementCodeStoreFailed:
    case kElementCodeFailed:
      if (!pError)
        p->ReportErrorOutsideExecution(&p->m_clError);
      else if (pError != &p->m_clError)
        pError->CopyFrom(p->m_clError);
      return false;
    case kElementCodeCannotRun: SetVmError(pError ? pError : &p->m_clError, kErrCodeCannotRun); return false;
    default: return false;
  }
}

// The window-open modes a context received from its maker (bits 4-5 and
// 6-7 of the options) and the call set-up flags they become for an event.
constexpr uint32_t kOpenModeBits = 0x30;
constexpr uint32_t kOpenModeWindow = 0x20;
constexpr uint32_t kOpenModeBits2 = 0xc0;
constexpr uint32_t kOpenModeWindow2 = 0x80;
constexpr uint32_t kSetupFlagFromOpenMode2 = 0x4;

// Why code runs: an event of an element.
constexpr int32_t kRunReasonEvent = 2;

// Runs an event of an element (its code named by the element word, code
// number and event number) with the set-up's element and event element;
// the handled flag tells whether code ran.
bool bRunEvent(CExecContext* p, const CExecContext::SCallSetup& setup, uint32_t nElement, uint32_t nCode,
               uint32_t nEvent, CXError* pError, uint32_t nCount, bool* pbHandled) noexcept {
  SElementCodeRun run;
  run.setup = setup;
  run.nElement = nElement;
  run.nCodeNumber = nCode;
  run.nEvent = nEvent;
  run.pRunElement = setup.pElement ? setup.pElement : p->m_pCurrentElement;
  run.pEventElement = setup.pEventElement;
  run.nCount = nCount;
  const int32_t nSavedReason = p->m_nRunReason;
  p->m_nRunReason = kRunReasonEvent;
  const int32_t nOutcome = p->nRunElementCode(run);
  p->m_nRunReason = nSavedReason;
  if (pbHandled) *pbHandled = nOutcome == kElementCodeRun;
  return bAcceptOutcome(p, nOutcome, pError);
}

}  // namespace

bool bDebuggerHoldsThreads(const CExecContext* p) noexcept {
  CDebuggerLink* pDebugger = pActiveDebuggerLink(p->m_pProjectLink);
  return pDebugger && pDebugger->bStopped();
}

bool CExecContext::bRunEventFromList(void* pElement, uint32_t nCode, uint32_t nEvent, void* pHandlers,
                                     CXError* pError, uint32_t nCount, bool* pbHandled) noexcept {
  if (pbHandled) *pbHandled = false;
  SCallSetup setup = std::exchange(m_clCallSetup, SCallSetup{});
  if ((m_nOptions & kOpenModeBits) == kOpenModeWindow) setup.nFlags |= kCallSetupWindowMode;
  if ((m_nOptions & kOpenModeBits2) == kOpenModeWindow2) setup.nFlags |= kSetupFlagFromOpenMode2;
  m_nOptions &= ~(kOpenModeBits | kOpenModeBits2);
  if (pHandlers) {
    // A component's own list of handler records is not read: the event
    // is refused, as code that cannot run here.
    m_pSetupResultValue = nullptr;
    PopN(nStackDepth() >= nCount ? nCount : nStackDepth());
    SetVmError(pError ? pError : &m_clError, kErrCodeCannotRun);
    return false;
  }
  // The element word of the code lookup travels in a pointer-sized place.
  return bRunEvent(this, setup, uint32_t(reinterpret_cast<uintptr_t>(pElement)), nCode, nEvent, pError, nCount,
                   pbHandled);
}

CCodeEntry* CExecContext::pCodeInfoByNumber(uint32_t n1, uint32_t n2, uint32_t n3, SCallSetup*, CXError*) noexcept {
  CCodeEntry* pFound = nullptr;
  nCodeByNumber(n1, n2, n3, &pFound);
  return pFound;
}

// Code that is found exists unless its module cannot be loaded (code
// without byte code and switched-off code exist too); a question, so the
// load's error stays out of the context. The store's code never redirects
// to another element's.
bool CExecContext::bCodeExists(uint32_t n1, uint32_t n2, uint32_t n3, uint32_t) noexcept {
  CCodeEntry* pEntry = nullptr;
  CCodeStore* pStore = pStoreOf(this);
  if (!pStore || !nCodeByNumber(n1, n2, n3, &pEntry)) return false;
  CCodeModule* pModule = nullptr;
  CXError loadError;
  const int nLoad = pStore->nGetModule(pEntry, &pModule, false, &loadError);
  return nLoad == kModuleReady || nLoad == kModuleNoCode || nLoad == kModuleSwitchedOff;
}

int32_t CExecContext::nRunElementCode(const SElementCodeRun& run) noexcept {
  // The set-up's result target belongs to this run alone, whether it runs
  // or not.
  CTypedValue* const pSetupResult = m_pSetupResultValue;
  m_pSetupResultValue = nullptr;
  if (nStackDepth() < run.nCount) {
    // Fewer slots than the caller's arguments: an internal stop.
    SetVmError(&m_clError, kErrInvalidInstruction);
    AddSourceLine(&m_clError, u"vm", kLineArgumentsMissing);
    return kElementCodeFailed;
  }
  if (m_bHalted || m_nState > kStateRunning || bDebuggerHolds(this, run.nFlags)) {
    PopN(run.nCount);
    return kElementCodeNone;
  }
  SCallSetup setup = run.setup;
  CCodeEntry* pProcedure = pCodeInfoByNumber(run.nElement, run.nCodeNumber, run.nEvent, &setup, &m_clError);
  CCodeStore* pStore = pStoreOf(this);
  int32_t nOutcome = kElementCodeNone;
  CCodeInstance* pInstance = nullptr;
  if (pProcedure && pStore && m_pCodeHost)
    nOutcome = nCallStatusOfModule(pStore->nGetInstance(pProcedure, &pInstance, m_pCodeHost, &m_clError));
  if (nOutcome == kElementCodeRun && run.pObject && bObjectGone(*run.pObject)) {
    SetVmError(&m_clError, kErrObjectMethodWithoutObject, pProcedure->name.c_str());
    pInstance->Delete();
    nOutcome = kElementCodeFailed;
  }
  if (nOutcome != kElementCodeRun) {
    PopN(run.nCount);
    return nOutcome;
  }
  AddRef();
  if (!bPushMessageFrame(kFrameElementCode, nullptr)) {
    pInstance->Delete();
    PopN(run.nCount);
    Release();
    return kElementCodeFailed;
  }
  m_pResolveScope = nullptr;
  m_pResultValue = pSetupResult;
  void* const pSavedSource = m_pEventSource;
  void* const pSavedEventElement = m_pEventElement;
  m_pEventSource = run.pEventSource;
  m_pEventElement = run.pEventElement;
  const uint32_t nSavedEventFlags = m_nEventFlags;
  if (bIsolatedFamily(run.nEvent)) m_nEventFlags |= kEventFlagIsolatedRun;
  const uint32_t nSavedEventBit = m_nOptions & kOptionEventRunning;
  m_nOptions |= kOptionEventRunning;
  m_pCurrentElement = run.pRunElement ? run.pRunElement : m_pCurrentElement;
  m_pOwnerElement = run.pOwnerElement ? run.pOwnerElement : m_pOwnerElement;

  // The call runs on copies of the arguments above the frame: a result
  // slot (not kept), the copies and their count.
  const uint32_t n = run.nCount;
  const uint32_t nDepth = nStackDepth();
  const CStackEntry* pArguments = m_pStackTop - n;
  bool bPushed = bPushEmpty(&m_clError);
  for (uint32_t k = 0; bPushed && k < n; ++k) {
    m_pStackTop++->Duplicate(pArguments[k]);
    bPushed = bCheckStackEnd(&m_clError);
  }
  SObjectHolder self = run.pObject ? *run.pObject : SObjectHolder{};
  if (bPushed && bPushInt32(int32_t(n), &m_clError)) {
    const uint32_t nCallFlags = m_pResultValue ? uint32_t(kCallStoreInResultValue) : 0u;
    if (RunProcedureInstance(kCallDone, run.pObject ? &self : nullptr, pInstance, pProcedure, n, false, nCallFlags) >=
        kCallFailed)
      nOutcome = kElementCodeFailed;
  } else {
    pInstance->Delete();
    nOutcome = kElementCodeFailed;
  }
  if (nOutcome == kElementCodeRun && !bRunDeferredCalls(1)) nOutcome = kElementCodeFailed;
  // Whatever the run left above the frame goes before the frame does.
  if (nStackDepth() > nDepth) PopN(nStackDepth() - nDepth);

  m_nEventFlags = nSavedEventFlags;
  m_pEventSource = pSavedSource;
  m_pEventElement = pSavedEventElement;
  PopMessageFrame();
  PopN(n);
  nOutcome = nConsumePendingState(this, nOutcome);
  m_nOptions = (m_nOptions & ~kOptionEventRunning) | nSavedEventBit;
  Release();
  return nOutcome;
}

bool CExecContext::bRunProcedureRecord(SCallSetup& setup, const SProcedureRecord& record, uint32_t nCount,
                                       uint32_t nFlags, CXError* pError) noexcept {
  SElementCodeRun run;
  run.setup = setup;
  setup = SCallSetup{};
  run.nElement = record.nElement;
  run.nCodeNumber = record.nCodeNumber;
  run.nEvent = record.nEvent;
  run.pObject = record.self.nKind ? &record.self : nullptr;
  run.pRunElement = m_pCurrentElement;
  run.pOwnerElement = record.pOwnerElement ? record.pOwnerElement : m_pOwnerElement;
  run.nCount = nCount;
  run.nFlags = nFlags;
  return bAcceptOutcome(this, nRunElementCode(run), pError);
}

bool CExecContext::bRunTakenProcedure(void* pProcedure, uint32_t nCount, uint32_t nFlags, CXError* pError) noexcept {
  if (!pProcedure) {
    DropCallSetup(nCount);
    return false;
  }
  SCallSetup setup = m_clCallSetup;
  m_clCallSetup = SCallSetup{};
  AddRef();
  const uint32_t nSavedRunFlags = m_nRunFlags;
  m_nRunFlags &= ~3u;
  const bool bDone =
      bRunProcedureRecord(setup, *static_cast<const SProcedureRecord*>(pProcedure), nCount, nFlags, pError);
  m_nRunFlags = nSavedRunFlags;
  Release();
  return bDone;
}

bool CExecContext::bRunSetupProcedure(void* pProcedure, CXError* pError, uint32_t nCount, uint32_t nFlags) noexcept {
  const int32_t nSavedReason = m_nRunReason;
  m_nRunReason = kRunReasonSetupProcedure;
  const bool bDone = bRunTakenProcedure(pProcedure, nCount, nFlags, pError);
  m_nRunReason = nSavedReason;
  return bDone;
}

bool CExecContext::bRunProcedureForThread(void* pProcedure, uint32_t nCount, CXError* pError,
                                          uint32_t nFlags) noexcept {
  // Code started from another context of the thread sees that context as
  // its owner.
  CExecContext* const pSavedOwner = m_pOwnerContext;
  CExecContext* pThreadContext = pProcedure && m_pThread ? m_pThread->m_pCurrentContext : nullptr;
  if (pThreadContext) {
    pThreadContext->AddRef();
    m_pOwnerContext = pThreadContext;
  }
  const bool bDone = bRunTakenProcedure(pProcedure, nCount, nFlags, pError);
  if (pThreadContext) {
    m_pOwnerContext = pSavedOwner;
    pThreadContext->Release();
  }
  return bDone;
}

void CExecContext::DropCallSetup(uint32_t nCount) noexcept {
  m_clCallSetup = SCallSetup{};
  m_pSetupResultValue = nullptr;
  PopN(nStackDepth() >= nCount ? nCount : nStackDepth());
}

// The calls deferred to the end of the initialisation, in a frame of their
// own. Telling an embedding host that the window element opened is not
// done: the machine offers hosts no element-trace callback.
void CExecContext::EndOfInitialisation() noexcept {
  AddRef();
  if (bPushMessageFrame(kFrameEndOfInitialisation, nullptr)) {
    bRunDeferredCalls(kDeferredQueues - 1);
    PopMessageFrame();
  }
  Release();
}
