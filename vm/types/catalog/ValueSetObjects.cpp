#include "vm/types/catalog/ValueSetObjects.h"

#include <cstring>

#include "common/values/TypeCodes.h"
#include "vm/types/catalog/ValueSets.h"
#include "vm/types/values/ObjectEquality.h"
#include "vm/types/values/ObjectText.h"

int nEnumerationText(const void* pValue, std::u16string* pOut) noexcept {
  try {
    *pOut = CValueSet::ValueName(static_cast<const IValueSetValue*>(pValue));
    return kResultOk;
  } catch (...) {
    return kResultNoMemory;
  }
}

int nCombinationText(const void* pCombination, std::u16string* pOut) noexcept {
  try {
    *pOut = CValueSet::CombinationNames(static_cast<const CValueSetCombination*>(pCombination));
    return kResultOk;
  } catch (...) {
    return kResultNoMemory;
  }
}

int32_t nCombinationsEqual(const void* pLeft, const void* pRight) noexcept {
  const auto* pFirst = static_cast<const CValueSetCombination*>(pLeft);
  const auto* pSecond = static_cast<const CValueSetCombination*>(pRight);
  if (!pSecond) return pFirst->bEmpty() ? kObjectsEqual : kObjectsDifferent;
  if (pFirst->bEmpty() && pSecond->bEmpty()) return kObjectsEqual;
  const bool bSame = pFirst->pSet() == pSecond->pSet() &&
                     std::memcmp(&pFirst->Options(), &pSecond->Options(), sizeof(SCombinationRecord)) == 0;
  return bSame ? kObjectsEqual : kObjectsDifferent;
}

void InstallValueSetObjectOperations() noexcept {
  SetObjectTextReader(kTypeEnumeration, nEnumerationText);
  SetObjectTextReader(kTypeCombination, nCombinationText);
  SetObjectEquality(kTypeCombination, nCombinationsEqual);
}
