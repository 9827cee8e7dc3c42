/*
 * Reads the context's pair of comparison settings, giving two zeros when there is none, and
 * converts a stack slot to a requested type code.
 */
#include "vm/Source/StackOperations.h"

#include "vm/Source/ExecContext.h"
#include "vm/Source/StackEntry.h"
#include "vm/types/values/ValueExports.h"
#include "vm/variables/model/VariableErrors.h"

void GetComparisonSettings(const CExecContext* pContext, uint32_t (&anOut)[2]) noexcept {
  const uint32_t* pSettings = pGetComparisonSettings(pContext);
  anOut[0] = pSettings ? pSettings[0] : 0;
  anOut[1] = pSettings ? pSettings[1] : 0;
}

int nConvertSlotToType(const CStackEntry& slot, uint16_t nCode, void* pOut, CXError* pError) noexcept {
  const int nResult = nConversion(slot.pValue(), slot.nKind(), pOut, nCode);
  // Only results from 100 up are reported; the caller gets the result either way.
  if (nResult >= 100) ReportConversionFailure(pError, slot.nKind(), nCode);
  return nResult;
}
