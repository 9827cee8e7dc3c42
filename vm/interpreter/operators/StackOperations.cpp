#include "vm/interpreter/operators/StackOperations.h"

#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/values/ValueExports.h"
#include "vm/types/variablemodel/VariableErrors.h"

int nConvertSlotToType(const CStackEntry& slot, uint16_t nCode, void* pOut, CXError* pError) noexcept {
  const int nResult = nConversion(slot.pValue(), slot.nKind(), pOut, nCode);
  if (nResult >= 100) ReportConversionFailure(pError, slot.nKind(), nCode);
  return nResult;
}
