#include "vm/interpreter/service/ServiceThreadRecords.h"

#include "vm/interpreter/contexttable/ContextTableHost.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint8_t kReadsTopSlot = 81;

}  // namespace

void ThreadRecordValue(CExecContext* p) noexcept {
  const uint32_t nValue = ReadU32(p);
  if (!p->m_pCodeInstance->m_bCountdownDirective || !p->m_pThread) return;
  const uintptr_t words[5] = {0, nValue, 0, 0, 2};
  ContextTableHost().nThreadRecordOperation16(p->m_pThread, words);
}

void ThreadRecordSlot(CExecContext* p, uint8_t nOperation) noexcept {
  if (nOperation == kReadsTopSlot) {
    if (p->nRunSlots() == 0) {
      SetVmError(&p->m_clError, kErrInvalidInstruction);  // the code gives no slot to read
      p->RaiseFatal();
    } else if (p->m_pThread) {
      ContextTableHost().nThreadRecordOperation22(p->m_pThread, nOperation, &Top(p));
    }
    return;
  }
  CStackEntry* pSlot = p->m_pStackTop++;
  pSlot->SetEmpty();
  if (p->m_pThread) ContextTableHost().nThreadRecordOperation22(p->m_pThread, nOperation, pSlot);
  if (!p->bCheckStackEnd(&p->m_clError)) p->RaiseFatal();
}
