// The handler of every opcode that a table does not know: the version error
// naming the opcode, raised. It reads no operand.
#include "vm/Source/InstructionSupport.h"
#include "vm/Source/Instructions.h"
#include "vm/Source/InterpreterErrors.h"

namespace {
constexpr uint32_t kPlaceUnknownInstruction = 32;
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
