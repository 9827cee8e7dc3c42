/*
 * Converts a duplicate of the entry, which is cleared afterwards whether or not the conversion
 * succeeded.
 */
#include "vm/variables/collections/EntryValues.h"

#include "common/values/CTypedValue.h"
#include "vm/types/state/StackEntry.h"

bool bEntryTypedValue(const CStackEntry& entry, CTypedValue* pOut, CExecContext* pContext, CXError* pError) noexcept {
  CStackEntry copy;
  copy.Duplicate(entry);
  const bool b = copy.bToTypedValue(pOut, 0, pContext, pError);
  copy.Clear(pContext);
  return b;
}

// Conversion errors are dropped (null error object), so callers set their own where they need one.
bool bEntryInt32(const CStackEntry& entry, int32_t* pOut, CExecContext* pContext) noexcept {
  CTypedValue value;
  return bEntryTypedValue(entry, &value, pContext, nullptr) && value.nLowType() >= 1 && value.nLowType() <= 15 &&
         value.nGetInt32(pOut) == 0;
}
