/*
 * Does the context's own work for requests that reach the end of the handler chain, and settles
 * the status a native call leaves behind. Element calls go back into the context, while property
 * commands and element method calls go through function pointers; a missing pointer gives
 * kActionUnsupported. After a callee returns, nCheckCalleeStatus turns the level in m_clError3
 * into go on or fail, and passes levels that are neither errors nor warnings to bApplyStopRequest.
 */
#include "vm/interpreter/events/ActionHandlers.h"

#include <atomic>

#include "common/errors/CXError.h"
#include "vm/interpreter/elements/ElementMethodCalls.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterHooks.h"

IActionHandler* pContextActionHandler() noexcept {
  static CContextActionHandler handler;
  return &handler;
}

uint32_t CContextActionHandler::ExecuteElementCall(CExecContext* pContext, SActionRequest* pRequest) noexcept {
  return pContext->ExecuteElementCall(*reinterpret_cast<SElementCallRequest*>(pRequest));
}

namespace {

std::atomic<PFN_CallElementMethod> gpfnCallElementMethod{nullptr};

uint32_t nPropertyCommand(bool bWrite, SActionRequest* pRequest) noexcept {
  const auto pfnCarryOut = InterpreterHooks().nCarryOutPropertyCommand;
  return pfnCarryOut ? pfnCarryOut(bWrite, pRequest) : kActionUnsupported;
}

}  // namespace

uint32_t CContextActionHandler::GetElementProperty(CExecContext*, SActionRequest* pRequest) noexcept {
  return nPropertyCommand(false, pRequest);
}

uint32_t CContextActionHandler::SetElementProperty(CExecContext*, SActionRequest* pRequest) noexcept {
  return nPropertyCommand(true, pRequest);
}

void SetElementMethodCarrier(PFN_CallElementMethod pfnCall) noexcept {
  // Pairs with the acquire load in CallElementMethod: a thread that sees the pointer also sees
  // what was written before it was stored.
  gpfnCallElementMethod.store(pfnCall, std::memory_order_release);
}

uint32_t CContextActionHandler::CallElementMethod(CExecContext*, SActionRequest* pRequest) noexcept {
  auto& request = static_cast<SElementMethodRequest&>(*pRequest);
  // Loaded once, so the pointer tested below is the one called even if another is installed
  // meanwhile.
  const PFN_CallElementMethod pfnCall = gpfnCallElementMethod.load(std::memory_order_acquire);
  if (request.nAccessKind != kElementOwnMethods || !request.pElement || !pfnCall) return kActionUnsupported;
  return pfnCall(request) ? kActionDone : kActionFailed;
}

bool CExecContext::bApplyStopRequest(int32_t nLevel) noexcept {
  switch (nLevel) {
    case kLevelStopRun:
      RaiseState(kStateIsolatedStop);
      return true;
    case kLevelEndProgram:
    case kLevelEndAndRestart:
      InterpreterHooks().EndProgram(nLevel == kLevelEndAndRestart ? 1 : 0);
      return true;
    default:
      return false;
  }
}

bool nCheckCalleeStatus(CExecContext* pContext, CXError* pError) noexcept {
  CXError& status = pContext->m_clError3;
  switch (status.nLevel) {
    case kLevelNone:
      return true;
    case kLevelNonFatal:
    case kLevelFatal:
      // Raised before the copy, so pError receives kLevelFatal for a non-fatal error too; the
      // reset must come after the copy.
      status.nLevel = kLevelFatal;
      if (pError && pError != &status) pError->CopyFrom(status);
      status.Reset();
      return false;
    default:
      break;
  }
  if (bIsWarningLevel(status.nLevel)) {
    pContext->HandleSpecialLevel(&status);
  } else {
    // A stop or an end of the application asked during the call is carried
    // out, not dropped with the status.
    pContext->bApplyStopRequest(status.nLevel);
  }
  status.Reset();
  return true;
}

int32_t CStackTextSink::PushText(const char16_t* pszText) noexcept {
  // A null text is pushed as an empty string, so the call still asks for one stack entry.
  m_pContext->bPushStringUnchecked(pszText ? pszText : u"");
  return 1;
}
