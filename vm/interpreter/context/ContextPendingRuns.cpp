// The operations of the context's table that run with, or drop, the call
// set-up a component left pending (see PendingRuns.h).
#include "vm/interpreter/events/PendingRuns.h"

#include <utility>

#include "vm/interpreter/elements/ElementCode.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/calls/MessageFrames.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The pending call set-up with its result value and result target.
struct SPendingRunState {
  CExecContext::SCallSetup setup;
  CTypedValue* pResultValue;
  SVariant* pResultTarget;
};

// Moves the pending set-up out of the context, leaving it empty.
SPendingRunState TakePendingRunState(CExecContext& context) noexcept {
  return {std::exchange(context.m_clCallSetup, CExecContext::SCallSetup{}),
          std::exchange(context.m_pSetupResultValue, nullptr), std::exchange(context.m_pSetupResultTarget, nullptr)};
}

// The window element of the project's main context; the context's own
// window when the project has no main context.
void* pMainWindow(const CExecContext& context) noexcept {
  IProjectObject* pProject = pProjectOf(&context);
  const CExecContext* pMain = pProject ? pProject->pMainContext() : nullptr;
  return pMain ? pMain->m_pWindowElement : context.m_pWindowElement;
}

// The error of a failed run, as the caller's error object receives it.
void GiveRunError(CExecContext& context, int32_t nOutcome, CXError* pError) noexcept {
  if (nOutcome == kElementCodeCannotRun) {
    SetVmError(pError ? pError : &context.m_clError, kErrCodeCannotRun);
  } else if ((nOutcome == kElementCodeFailed || nOutcome == kElementCodeStoreFailed) && pError &&
             pError != &context.m_clError) {
    pError->CopyFrom(context.m_clError);
  }
}

}  // namespace

int32_t CExecContext::RunWithPendingState(uint32_t nElement, uint32_t nCodeNumber, uint32_t nEvent, CXError* pError,
                                          uint32_t nCount, uint32_t nFlags) noexcept {
  const SPendingRunState state = TakePendingRunState(*this);
  // The code may drop the caller's last reference: the context stays until
  // the notify interface has been told.
  AddRef();
  if (nFlags & kPendingRunInMainWindow) m_pWindowElement = pMainWindow(*this);
  SElementCodeRun run;
  run.setup = state.setup;
  run.nElement = nElement;
  run.nCodeNumber = nCodeNumber;
  run.nEvent = nEvent;
  run.nCount = nCount;
  // The run takes the set-up's result value from the context as it starts.
  m_pSetupResultValue = state.pResultValue;
  const int32_t nOutcome = nRunElementCode(run);
  GiveRunError(*this, nOutcome, pError);
  if (m_pRunNotify) m_pRunNotify->OnRunEnded(nullptr);
  Release();
  return nOutcome;
}

uint32_t CExecContext::ClearPendingRunState() noexcept {
  TakePendingRunState(*this);
  return 0;
}

bool CExecContext::bCallElementVariadic(uint32_t nComponent, uint32_t nElement, uint32_t nSyntax,
                                        SElementArgs* pArgs) noexcept {
  const SPendingRunState state = TakePendingRunState(*this);
  if (!pArgs || nStackDepth() < pArgs->nCount) return false;
  // The nested execution ends with the stack below the arguments: the
  // call's result slot and its arguments are its own.
  CStackEntry* const pArguments = m_pStackTop - pArgs->nCount;
  CStackEntry* const pTop = std::exchange(m_pStackTop, pArguments);
  const bool bNested = bPushMessageFrame(kFrameBridgeCall, nullptr);
  m_pStackTop = pTop;
  bool bDone = false;
  if (bNested) {
    // The set-up's result value is the nested call's; the frame puts the
    // caller's back.
    m_pResultValue = state.pResultValue;
    bDone = bCallElementWithArgs(nComponent, nElement, nSyntax, pArgs);
  }
  if (m_pStackTop > pArguments) PopN(uint32_t(m_pStackTop - pArguments));
  if (bNested) PopMessageFrame();
  return bDone;
}

int32_t CExecContext::nCallElementForComponent(uint32_t nComponent, uint32_t nElement, uint32_t nSyntax,
                                               const SComponentCall* pCall) noexcept {
  const SPendingRunState state = TakePendingRunState(*this);
  const uint32_t n = pCall ? pCall->nArgCount : 0;
  CXError* const pError = pCall ? pCall->pError : nullptr;
  if (nStackDepth() < n) {
    SetVmError(pError ? pError : &m_clError, kErrInvalidInstruction);
    return 0;
  }
  if (m_bHalted || m_nState > kStateRunning) {
    PopN(n);
    return 1;
  }
  // The element's result slot goes below the arguments; the frame keeps
  // the stack top below both.
  if (!InsertSlots(n, 1)) {
    if (pError && pError != &m_clError) pError->CopyFrom(m_clError);
    PopN(n);
    return 0;
  }
  CStackEntry* const pBase = m_pStackTop - (n + 1);
  CStackEntry* const pTop = std::exchange(m_pStackTop, pBase);
  const bool bFramed = bPushMessageFrame(kFrameLanguageCall, nullptr);
  m_pStackTop = pTop;
  if (!bFramed) {
    if (pError && pError != &m_clError) pError->CopyFrom(m_clError);
    PopN(n + 1);
    return 0;
  }
  AddRef();
  if (pCall && pCall->pComparison) {
    m_CallCompare[0] = pCall->pComparison[0];
    m_CallCompare[1] = pCall->pComparison[1];
  }
  if (state.setup.pElement) m_pCurrentElement = m_pOwnerElement = state.setup.pElement;
  m_pResultValue = state.pResultValue;
  int32_t nArgs = int32_t(n);
  const int nAnswer = CallElement(nComponent, nElement, nSyntax, &nArgs, 0, pError);
  // A non-fatal failure still gives its result.
  if (nAnswer || m_clError.nLevel == kLevelNonFatal) ApplyResultTarget(*pBase);
  if (m_pStackTop > pBase) PopN(uint32_t(m_pStackTop - pBase));
  PopMessageFrame();
  Release();
  return nAnswer;
}
