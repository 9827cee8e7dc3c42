#include "vm/types/sequences/EntryIntegers.h"

#include "vm/types/state/StackEntry.h"
#include "vm/types/values/Conversion.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

bool bEntryToCode(const CStackEntry& entry, uint16_t nCode, void* pOut, CExecContext* pContext, CXError* pError) {
  CStackEntry copy;
  copy.Duplicate(entry);
  bool bOk = copy.nDereference(0, pContext, pError) != 0;
  if (bOk && nConvertBetweenTypes(copy.pValue(), copy.nKind(), pOut, nCode, 0, nullptr) > 99) {
    ReportConversionFailure(pError, copy.nKind(), nCode);
    bOk = false;
  }
  copy.Clear(pContext);
  return bOk;
}

}  // namespace

bool bEntryToInt64(const CStackEntry& entry, int64_t* pOut, CExecContext* pContext, CXError* pError) noexcept {
  if (entry.nCode() == 9) {
    *pOut = entry.Get<int64_t>();
    return true;
  }
  return bEntryToCode(entry, 9, pOut, pContext, pError);
}

bool bEntryToInt32(const CStackEntry& entry, int32_t* pOut, CExecContext* pContext, CXError* pError) noexcept {
  if (entry.nCode() == 8) {
    *pOut = entry.Get<int32_t>();
    return true;
  }
  return bEntryToCode(entry, 8, pOut, pContext, pError);
}

bool bEntryToBoolean(const CStackEntry& entry, bool* pOut, CExecContext* pContext, CXError* pError) noexcept {
  int32_t nTruth = 0;
  if (entry.nCode() == 1) {
    nTruth = entry.Get<int32_t>();
  } else if (!bEntryToCode(entry, 1, &nTruth, pContext, pError)) {
    return false;
  }
  *pOut = nTruth != 0;
  return true;
}
