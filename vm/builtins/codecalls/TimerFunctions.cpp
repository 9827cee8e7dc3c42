#include "vm/builtins/codecalls/TimerFunctions.h"

#include "common/errors/CXError.h"
#include "vm/interpreter/calls/DeferredCalls.h"
#include "vm/interpreter/context/ExecContext.h"

namespace {

constexpr int32_t kNewTimer = -1;

int32_t nRunningTimer(const CExecContext& context) noexcept {
  return context.m_pTimers ? context.m_pTimers->nRunning : kNewTimer;
}

void StartWithOptions(SBuiltinCall* call, void** arguments, uint32_t options) noexcept {
  const auto* procedure = static_cast<const CStackEntry*>(arguments[0]);
  // A procedure that cannot be resolved answers 0 and raises nothing.
  CXError unresolved;
  const int32_t timer = call->pContext->nStartTimerByName(*procedure, nIntArgument(arguments, 1),
                                                          nOptionalIntArgument(*call, arguments, 2, kNewTimer),
                                                          &unresolved, options);
  SetIntResult(*call, timer);
}

}  // namespace

void StartTimer(SBuiltinCall* call, CComponentBase*, void** arguments) { StartWithOptions(call, arguments, 0); }

void StartSecondServiceTimer(SBuiltinCall* call, CComponentBase*, void** arguments) {
  StartWithOptions(call, arguments, kTimerFlagService12);
}

void RunningTimer(SBuiltinCall* call, CComponentBase*, void**) { SetIntResult(*call, nRunningTimer(*call->pContext)); }

void StopTimer(SBuiltinCall* call, CComponentBase*, void** arguments) {
  const int32_t timer = nOptionalIntArgument(*call, arguments, 0, nRunningTimer(*call->pContext));
  if (timer != kNewTimer) StopTimerNumber(call->pContext, timer);
}
