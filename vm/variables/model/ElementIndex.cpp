/*
 * Converts a duplicate of the stack entry to read the index, so the caller's entry stays
 * unchanged, and clears that duplicate on success and failure alike.
 */
#include "vm/variables/model/ElementIndex.h"

#include "common/values/CTypedValue.h"
#include "vm/types/state/StackEntry.h"

bool bReadElementIndex(const CStackEntry& index, int32_t* pnIndex, CExecContext* pContext, CXError* pError) noexcept {
  CStackEntry copy;
  copy.Duplicate(index);
  CTypedValue value;
  const bool bNumber = copy.bToTypedValue(&value, 0, pContext, pError) && value.nLowType() >= 1 &&
                       value.nLowType() <= 15 && value.nGetInt32(pnIndex) == 0;
  copy.Clear(pContext);
  return bNumber;
}
