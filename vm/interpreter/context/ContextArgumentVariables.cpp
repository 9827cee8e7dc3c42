// The variable behind an argument passed by reference: a component's
// handler receives the argument's stack slot, and reads or writes the
// caller's variable through it while the slot keeps its reference (the
// argument readers of the context turn a slot into its value in place).
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/interpreter/context/ContextArgumentSlots.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/elements/ElementCallErrors.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The variable of a slot: a variable, a reference to one or a value
// object, seen through one indirection; null for a plain value.
IVariable* pDesignatedVariable(const CStackEntry& slot) noexcept {
  const CStackEntry* pSlot = slot.pDesignatedSlot() ? slot.pDesignatedSlot() : &slot;
  switch (pSlot->nKind()) {
    case kSlotVariable:
    case kSlotVariableRef:
    case kSlotValueObject:
      return static_cast<IVariable*>(pSlot->pPointer());
    default:
      return nullptr;
  }
}

}  // namespace

bool CExecContext::bArgVariableValue(uint32_t i, uint32_t n, CTypedValue* pValue, bool bWrite,
                                     CXError* pError) noexcept {
  const CStackEntry* pSlot = pArgumentSlot(this, i, n, nullptr);
  IVariable* pVariable = pSlot ? pDesignatedVariable(*pSlot) : nullptr;
  if (!pVariable) {
    SetVmError(pError, kErrBadArgument, int32_t(i));
    return false;
  }
  if (!pValue) return true;
  return bWrite ? pVariable->bSetTypedValue(*pValue, this, pError) : pVariable->bGetTypedValue(pValue, 0, this, pError);
}
