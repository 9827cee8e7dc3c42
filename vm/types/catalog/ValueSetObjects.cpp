/*
 * Gives enumeration and combination values their text and equality as plain functions behind
 * installed interfaces. InstallValueSetObjectOperations registers each function under a type code;
 * from then on it gets untyped pointers and casts them to the type of that code, so code and
 * function must stay paired. The text functions turn any exception into a result code because they
 * are noexcept. Comparing enumerations looks the values up in their sets' flattened lists and may
 * build those lists on the way.
 */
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
  // Only the right side may be null here; the left one is dereferenced at once.
  if (!pSecond) return pFirst->bEmpty() ? kObjectsEqual : kObjectsDifferent;
  // Empty combinations are equal even across sets, so this comes before the sets are compared.
  if (pFirst->bEmpty() && pSecond->bEmpty()) return kObjectsEqual;
  const bool bSame = pFirst->pSet() == pSecond->pSet() &&
                     std::memcmp(&pFirst->Options(), &pSecond->Options(), sizeof(SCombinationRecord)) == 0;
  return bSame ? kObjectsEqual : kObjectsDifferent;
}

namespace {

// Whether the set that declared the value also lists the other one.
bool bOwnerLists(const IValueSetValue* pValue, const IValueSetValue* pOther) noexcept {
  uint32_t nPosition = 0;
  // Only the answer matters, not the position; a list that cannot be built counts as not listing
  // the value.
  return pValue->pOwner() && pValue->pOwner()->bPositionOf(pOther, &nPosition);
}

}  // namespace

int32_t nEnumerationsEqual(const void* pLeft, const void* pRight) noexcept {
  const auto* pFirst = static_cast<const IValueSetValue*>(pLeft);
  const auto* pSecond = static_cast<const IValueSetValue*>(pRight);
  if (!pSecond) return kObjectsDifferent;
  // Two values of one list have their own places in it; values that no
  // list holds together have no order.
  return bOwnerLists(pFirst, pSecond) || bOwnerLists(pSecond, pFirst) ? kObjectsDifferent : kObjectComparisonFailed;
}

void InstallValueSetObjectOperations() noexcept {
  SetObjectEquality(kTypeEnumeration, nEnumerationsEqual);
  SetObjectTextReader(kTypeEnumeration, nEnumerationText);
  SetObjectTextReader(kTypeCombination, nCombinationText);
  SetObjectEquality(kTypeCombination, nCombinationsEqual);
}
