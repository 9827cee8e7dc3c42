// The switch frames of the version-8 code: a switch block keeps the value
// its cases compare in a stack slot, and a link slot above it keeps the
// running code's previous switch value, so switch blocks nest. The break
// instruction closes the frames it leaves in the same way.
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Code that uses a switch value outside any switch block (or opens one
// with no value).
void RaiseNoSwitch(CExecContext* p) noexcept {
  SetVmError(&p->m_clError, kErrInvalidInstruction);
  p->RaiseFatal();
}

// Pushes a copy of the code's switch value.
void PushSwitchValueOf(CExecContext* p, const CRunningCode& code) noexcept {
  const CStackEntry* pValue = code.m_pSwitchValue;
  if (!pValue) return RaiseNoSwitch(p);
  (p->m_pStackTop++)->Duplicate(*pValue);
}

}  // namespace

void OpSwitchBegin(CExecContext* p) noexcept {
  CRunningCode& code = *p->m_pCodeInstance;
  if (p->nRunSlots() == 0) return RaiseNoSwitch(p);
  CStackEntry* pValue = p->m_pStackTop - 1;
  CStackEntry& link = *p->m_pStackTop++;
  link.SetEmpty();
  link.Put(code.m_pSwitchValue);
  code.m_pSwitchValue = pValue;
}

void OpPushSwitchValue(CExecContext* p) noexcept { PushSwitchValueOf(p, *p->m_pCodeInstance); }

void OpEvalPushSwitchValue(CExecContext* p) noexcept {
  if (const CRunningCode* pCode = pEvaluatedCode(p)) PushSwitchValueOf(p, *pCode);
}

void OpSwitchEnd(CExecContext* p) noexcept {
  CRunningCode& code = *p->m_pCodeInstance;
  if (!code.m_pSwitchValue || p->nRunSlots() < 2) return RaiseNoSwitch(p);
  code.m_pSwitchValue = (--p->m_pStackTop)->Get<CStackEntry*>();
  p->Pop();
}
