// Sub-operations 13, 15, 18 and 19 of the service instruction: the running
// code declares how its errors or exceptions are handled from here on.
#include <new>

#include "vm/interpreter/errors/ErrorHandlingRecords.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/interpreter/service/ServiceOperations.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {
// Bit of the element-type word: the code's active handling holds for the
// whole context (window and project code).
constexpr uint32_t kContextWideHandling = 0x8;
}  // namespace

void PushHandlingRecord(CExecContext* p, bool bExceptions, bool bLongForm) noexcept {
  p->m_bLineCheck = false;
  CRunningCode* pCode = p->m_pCodeInstance;
  auto* pRecord = new (std::nothrow) CHandlingRecord;
  if (!pRecord) {
    SetVmError(&p->m_clError, kErrNoMemory);
    p->RaiseFatal();
    return;
  }
  if (!p->bReadHandlingRecord(pRecord, bLongForm) && !p->RaiseError(&p->m_clError)) {
    delete pRecord;
    return;
  }
  const bool bActive = (pRecord->m_nAction & kActionActiveBit) != 0;
  SCodeHandling& handling = pCode->m_handling;
  SCodeHandling::Push(bExceptions ? &handling.pExceptionRecords : &handling.pErrorRecords, pRecord);
  if (!bActive || !(pCode->m_pBlock->nElementType & kContextWideHandling)) return;
  if (bExceptions)
    p->SetHeldCodeInstance(pCode);
  else
    p->HoldErrorHandlerInstance();
}
