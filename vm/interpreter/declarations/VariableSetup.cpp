#include "vm/interpreter/declarations/VariableSetup.h"

#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/variables/model/DeclaredInstance.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {
constexpr int32_t kOwnClass = -1;
}  // namespace

int InitVariableFromStack(CExecContext* p, CVariable* pVariable) noexcept {
  if (!pVariable) return p->RaiseError(&p->m_clError);
  const uint32_t n = ReadU8(p);
  if (n > p->nRunSlots()) {
    SetVmError(&p->m_clError, kErrInvalidInstruction);
    return p->RaiseError(&p->m_clError);
  }
  const bool bDone = bInitVariableFromValues(*pVariable, p->m_pStackTop - n, n, p, &p->m_clError);
  p->PopN(n);
  return bDone ? 1 : p->RaiseError(&p->m_clError);
}

int CallMethodOnVariable(CExecContext* p, CVariable* pVariable, int32_t nMethod) noexcept {
  SObjectHolder holder{};
  const bool bDone = pVariable && pVariable->bToCurrentObject(&holder, p, &p->m_clError) &&
                     p->CallMethodByNumber(&holder, kOwnClass, nMethod);
  if (!bDone) p->RaiseError(&p->m_clError);
  else if (pVariable) MarkConstructed(*pVariable);
  return ReleaseObjectHolder(holder, p);
}
