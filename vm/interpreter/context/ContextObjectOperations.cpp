// The value operation of the element a stack slot designates.
#include "common/errors/ModuleMessages.h"
#include "vm/interpreter/elements/ElementCallErrors.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/types/state/StackEntry.h"
#include "vm/code/conversions/ElementServices.h"
#include "vm/code/conversions/ParameterConversions.h"
#include "vm/types/variablemodel/VariableErrors.h"

intptr_t CExecContext::nCallObjectOperation(uint32_t i, CXError* pError) noexcept {
  if (i < 1 || i > nStackDepth()) {
    SetVmError(pError, kErrInvalidInstruction);
    return -1;
  }
  CStackEntry* pSlot = m_pStackTop - i;
  CXError conversion;
  if (nPrepareParameter(this, pSlot, kSlotElement, kSlotElement, 0, 0, nullptr, &conversion) == kPrepareReady)
    return intptr_t(ElementServices().nValueOperation(pSlot->pPointer()));
  if (conversion.nLevel == kLevelNonFatal) {
    KeepNonFatalError(&conversion);
    return 0;
  }
  if (pError) {
    if (conversion.nLevel == kLevelNone) conversion.nLevel = kLevelFatal;
    conversion.PrependResourceError(VmModuleInfo(), kErrBadArgument, int32_t(i));
    pError->CopyFrom(conversion);
  }
  return -1;
}
