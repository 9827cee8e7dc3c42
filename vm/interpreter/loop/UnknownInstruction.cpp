// The handler of every opcode that a table does not know: the version error
// naming the opcode, raised. It reads no operand.
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/loop/OpcodeTables.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {
constexpr uint32_t kPlaceUnknownInstruction = 32;
// The evaluation sub-operations of opcode 239 outside a debugger evaluation.
constexpr uint32_t kPlaceEvaluationScope = 33;
}

int RaiseNewFeature(CExecContext* p, uint32_t nPlace) noexcept {
  ReportNewFeature(&p->m_clError, nRunningCodeVersion(p), nPlace);
  return p->RaiseFatal();
}

void OpUnknown(CExecContext* p) noexcept {
  ReportNewFeature(&p->m_clError, nRunningCodeVersion(p), kPlaceUnknownInstruction);
  p->m_clError.AddFormattedText(u"Instruction : 0x%02X", unsigned(p->m_pCodeInstance->m_pIp[-1]));
  p->RaiseError(&p->m_clError);
}

void OpSubtable(CExecContext* p) noexcept {
  const uint8_t k = ReadU8(p);
  if (k >= kSubOperationCount) {
    SetVmError(&p->m_clError, kErrInvalidInstruction);
    p->m_clError.AddFormattedText(u"Instruction : 0x%02X", unsigned(k));
    p->RaiseFatal();
    return;
  }
  const OpcodeHandler& entry = pSubOperationTable()[k];
  entry.pfnHandler(reinterpret_cast<CExecContext*>(reinterpret_cast<uintptr_t>(p) + entry.nUserWord));
}

CRunningCode* pScopeCode(const CExecContext* p) noexcept {
  return p->m_pEvalInstance ? p->m_pEvalInstance : p->m_pCodeInstance;
}

CRunningCode* pEvaluatedCode(CExecContext* p) noexcept {
  if (!p->m_pEvalInstance) RaiseNewFeature(p, kPlaceEvaluationScope);
  return p->m_pEvalInstance;
}
