// Sub-operation 66 of the service instruction: the call of a procedure
// value. The stack holds, from the bottom, the result slot, the arguments,
// their count and the procedure value (a procedure-typed slot, or a value
// object whose value is one).
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/interpreter/service/ServiceOperations.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/variables/procedures/ProcedureList.h"

namespace {
// Bit of the operand: the result slot stays, and must hold a result.
constexpr uint8_t kKeepResult = 0x02;
}  // namespace

bool bCallProcedureValue(CExecContext* p, uint8_t nFlags) noexcept {
  // The value and the count must be there before either is read.
  if (p->nRunSlots() < 2) {
    SetVmError(&p->m_clError, kErrSlotNotReadable);
    return false;
  }
  CStackEntry& value = p->m_pStackTop[-1];
  if (value.nKind() == kSlotValueObject && !bReadValueObject(&value, 0, p, &p->m_clError)) return false;
  int32_t nCount = 0;
  if (!p->bGetInt32At(1, &nCount)) return false;
  CProcedureList* pList = pProcedureListOf(value);
  if (!pList || nCount < 0 || uint32_t(nCount) + 3 > p->nRunSlots()) {
    SetVmError(&p->m_clError, kErrSlotNotReadable);
    return false;
  }
  CStackEntry* pArguments = p->m_pStackTop - 2 - nCount;
  CStackEntry* pResult = pArguments - 1;
  pList->AddRef();
  const int nFailure = pList->nCallAll({pArguments, uint32_t(nCount), pResult, 0, p});
  pList->Release();
  if (nFailure && p->m_clError.nCode == 0) SetVmError(&p->m_clError, kErrNoResult);
  // The procedure value, the count and the arguments go; the result slot
  // too unless it is kept.
  p->PopN(uint32_t(nCount) + 2);
  if (nFailure) return false;
  if (!(nFlags & kKeepResult)) {
    p->Pop();
  } else if (pResult->nKind() == 0) {
    SetVmError(&p->m_clError, kErrNoResult);
    return false;
  }
  return true;
}

void CallProcedureValue(CExecContext* p) noexcept {
  const uint8_t nFlags = ReadU8(p);
  SkipOperand(p, 3);
  if (!bCallProcedureValue(p, nFlags)) p->RaiseFatal();
}
