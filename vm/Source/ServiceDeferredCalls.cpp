// The service operations that queue a call of a procedure named by its
// three numbers, to run once the running code gives control back.
#include "vm/Source/ExecContext.h"
#include "vm/Source/InstructionSupport.h"
#include "vm/Source/ServiceOperations.h"
#include "vm/variables/model/VariableErrors.h"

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
