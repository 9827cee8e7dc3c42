// The service operations that queue a call of a procedure named by its
// three numbers, to run once the running code gives control back, and the
// one that has a timer call the running procedure again.
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/interpreter/service/ServiceOperations.h"
#include "vm/interpreter/calls/SpecialCalls.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Error of a queued call whose procedure does not exist.
constexpr uint32_t kErrNoQueuedProcedure = 1052;
// The queues the two forms use.
constexpr uint32_t kQueueOfPlainCalls = 2;
constexpr uint32_t kQueueOfObjectCalls = 0;

}  // namespace

void QueueCallByNumbers(CExecContext* p, bool bOnOwnObject) noexcept {
  const uint32_t n1 = ReadU32(p);
  const uint32_t n2 = ReadU32(p);
  const uint32_t n3 = ReadU32(p);
  CCodeEntry* pProcedure = nullptr;
  if (!p->nCodeByNumber(n1, n2, n3, &pProcedure)) {
    SetVmError(&p->m_clError, kErrNoQueuedProcedure);
    p->RaiseFatal();
    return;
  }
  const SObjectHolder* pSelf = bOnOwnObject ? p->pRunningSelf() : nullptr;
  SObjectHolder own = pSelf ? *pSelf : SObjectHolder{};
  p->DeferCall(pSelf ? &own : nullptr, pProcedure, 0, bOnOwnObject ? kQueueOfObjectCalls : kQueueOfPlainCalls, false,
               nullptr);
}

void StartTimerOfRunningProcedure(CExecContext* p) noexcept {
  const uint32_t nPeriod = ReadU32(p);
  CRunningCode& code = *p->m_pCodeInstance;
  if (!code.m_bCountdownDirective) return;
  CCodeEntry* pProcedure = pRunningProcedure(&code);
  // The frame of the call: result slot, the arguments and their count on top.
  const int32_t n = p->nRunSlots() ? Top(p).Get<int32_t>() : -1;
  if (!pProcedure) {
    SetVmError(&p->m_clError, kErrNoQueuedProcedure);
  } else if (n < 0 || uint64_t(n) + 2 > p->nRunSlots()) {
    SetVmError(&p->m_clError, kErrInvalidInstruction);
  } else {
    const SObjectHolder* pSelf = p->pRunningSelf();
    SObjectHolder own = pSelf ? *pSelf : SObjectHolder{};
    const int32_t nStarted = p->nStartTimerProcedure(pSelf ? &own : nullptr, pProcedure, code.m_nCountdown,
                                                     uint32_t(n), int32_t(nPeriod), nullptr);
    // A procedure that keeps one timer and has it: nothing more to start.
    if (nStarted == kTimerAlreadyRunning) p->PopN(uint32_t(n) + 2);
    if (nStarted) return;
    if (!p->m_clError.bIsError()) SetVmError(&p->m_clError, kErrNoMemory);
  }
  p->RaiseFatal();
}
