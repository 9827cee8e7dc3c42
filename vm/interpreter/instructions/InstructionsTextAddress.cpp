// The address of a string variable's text, for code that hands the text to
// the outside world: the variable reference on top becomes the address.
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint16_t kAddressCode = 14;

bool bHoldsText(const CVariable& variable) noexcept {
  switch (variable.m_type.nCode() & 0xfeff) {
    case 16: case 19: case 20: case 134: return true;
    default: return false;
  }
}

}  // namespace

void OpAddressOfVariable(CExecContext* p) noexcept {
  CStackEntry& top = Top(p);
  IVariable* pObject = top.pReferencedObjectOrNull();
  auto* pVariable = dynamic_cast<CVariable*>(pObject);
  const void* pText = pVariable && bHoldsText(*pVariable) ? pVariable->pGetRawPointer() : nullptr;
  if (!pText) ReportConversionFailure(&p->m_clError, pVariable ? pVariable->m_type.nCode() : top.nKind(), kAddressCode);
  if (pObject) pObject->Release();
  if (!pText) {
    // The reference was given back above; any other value is released.
    if (pObject) --p->m_pStackTop;
    else p->Pop();
    p->RaiseFatal();
    return;
  }
  top.SetEmpty();
  top.Put(pText);
  SetPlainType(top, kAddressCode);
}
