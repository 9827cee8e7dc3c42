/*
 * Turns an index list into a key and an optional occurrence, then reads or assigns the element
 * they designate. nGetByIndexes and nSetByIndexes both start with nParseIndexes and go on only
 * when it answers kIndexesDesignate. The other answers are handed back unchanged before the
 * element has been read or assigned, so the caller can stop or take the general path.
 */
#include "vm/variables/assocarrays/AssociativeIndexes.h"

#include "common/values/CTypedValue.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/assocarrays/AssociativeArray.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

// With unique keys, elements that are arrays or associative arrays take the
// second index themselves.
bool bElementTakesIndexes(const CAssociativeArray& array) {
  const uint8_t nLow = LowType(array.ElementType().nCode());
  return !array.bAllowsDuplicates() && (nLow == 34 || nLow == 62);
}

}  // namespace

// Evaluated entries are not range-checked, so i must stay below their number. Constants past the
// end read as 0: with nConstants 1, index 1 gives 0.
void GetIndex(const SIndexList& list, uint32_t i, CStackEntry* pOut) noexcept {
  if (list.pEvaluated) {
    pOut->Duplicate(list.pEvaluated[i]);
    return;
  }
  pOut->SetInt32(i < list.nConstants && list.pConstants ? list.pConstants[i] : 0);
}

// Examples with duplicates allowed: [k] designates with occurrence -1; [k, 2] designates with
// occurrence 2 - 1 = 1; [k, 2, 5] gives occurrence 1 and goes further. When the element takes
// indexes itself, [k, 4] goes further with the occurrence still -1.
int nParseIndexes(CAssociativeArray& array, const SIndexList& list, CTypedValue* pKey, CTypedValue* pGivenKey,
                  int32_t* pnOccurrence, CExecContext* pContext, CXError* pError) noexcept {
  *pnOccurrence = -1;
  if (list.nCount == 0) return kIndexesFailed;
  CStackEntry index{};
  GetIndex(list, 0, &index);
  const bool bKey = array.bPrepareKeysFrom(index, pKey, pGivenKey, pContext, pError);
  // Cleared before the result is tested, so a refused key leaves no entry held.
  index.Clear(pContext);
  if (!bKey) return kIndexesFailed;
  if (list.nCount == 1) return kIndexesDesignate;
  if (bElementTakesIndexes(array)) return kIndexesGoFurther;
  int32_t nOccurrence = 0;
  if (list.nConstants >= 2 && list.pConstants) {
    nOccurrence = list.pConstants[1];
  } else {
    GetIndex(list, 1, &index);
    CTypedValue number;
    const bool bNumber = index.bToTypedValue(&number, 0, pContext, pError) &&
                         !IsFailure(number.nConvert(kTypeInt32, 0, nullptr)) && !IsFailure(number.nGetInt32(&nOccurrence));
    index.Clear(pContext);
    if (!bNumber) return kIndexesFailed;
  }
  *pnOccurrence = nOccurrence - 1;
  return list.nCount == 2 ? kIndexesDesignate : kIndexesGoFurther;
}

int nGetByIndexes(CAssociativeArray& array, CStackEntry* pOut, const SIndexList& list, CExecContext* pContext,
                  CXError* pError) noexcept {
  CTypedValue key;
  int32_t nOccurrence = -1;
  const int r = nParseIndexes(array, list, &key, nullptr, &nOccurrence, pContext, pError);
  if (r != kIndexesDesignate) return r;
  const bool bDone = nOccurrence < 0 ? array.bGetValue(pOut, key, pContext, pError)
                                     : array.bGetValueAt(pOut, key, nOccurrence, pContext, pError);
  return bDone ? kIndexesDesignate : kIndexesFailed;
}

int nSetByIndexes(CAssociativeArray& array, const CStackEntry& value, const SIndexList& list,
                  CExecContext* pContext, CXError* pError) noexcept {
  CTypedValue key, given;
  int32_t nOccurrence = -1;
  const int r = nParseIndexes(array, list, &key, &given, &nOccurrence, pContext, pError);
  if (r != kIndexesDesignate) return r;
  if (nOccurrence < 0) return array.bSetPair(key, given, value, pContext, pError) ? kIndexesDesignate : kIndexesFailed;
  // The variable comes with a reference, dropped below whether or not the assignment succeeds.
  CVariable* pVariable = array.pGetElementAt(key, nOccurrence, pError);
  if (!pVariable) return kIndexesFailed;
  const bool bDone = pVariable->bSetPropriete(value, pContext, pError, 0);
  pVariable->Release();
  return bDone ? kIndexesDesignate : kIndexesFailed;
}
