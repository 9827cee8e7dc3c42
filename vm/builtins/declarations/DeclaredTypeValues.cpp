#include "vm/builtins/declarations/DeclaredTypeValues.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "common/values/TypeCodes.h"
#include "vm/builtins/combinations/CombinationValues.h"
#include "vm/builtins/enumerations/EnumerationTypes.h"
#include "vm/types/operators/StackOperators.h"
#include "vm/types/values/ObjectEquality.h"
#include "vm/types/values/ObjectText.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/serialization/ValueSetServices.h"
#include "vm/variables/storage/ValueDescription.h"

namespace {

const CEnumMember* pMemberOf(const void* p) noexcept { return static_cast<const CEnumMember*>(p); }

// A value sharing the set (the set itself is never changed through it).
CCombinationValue Shared(const void* pSet) noexcept {
  CCombinationValue value;
  value.Share(static_cast<CCombinationSet*>(const_cast<void*>(pSet)));
  return value;
}

bool bIsEnumerationType(const CValueType& type) noexcept { return (type.nCode() & 0xfeff) == kVtEnumeration; }

const void* pHeld(const uint8_t* pStorage) noexcept {
  const void* p = nullptr;
  std::memcpy(&p, pStorage, sizeof p);
  return p;
}

void Hold(uint8_t* pStorage, const void* p) noexcept { std::memcpy(pStorage, &p, sizeof p); }

// The member a stored value stands for in the type's enumeration; false
// when it is not one of its members.
bool bStoredMember(const uint8_t* pStorage, const CValueType& type, const CEnumMember** ppMember) noexcept {
  const auto* pEnumeration = static_cast<const CEnumeration*>(type.pObject());
  return pEnumeration && bBelongsTo(*pEnumeration, pMemberOf(pHeld(pStorage)), ppMember, nullptr);
}

// Whether every member of a stored combination is one of the type's own.
bool bOwnsMembers(const CValueType& type, const CCombinationValue& value) noexcept {
  if (value.bEmpty()) return true;
  for (const CCombinationMember* pMember : value.pSet()->Members())
    if (pMember->pOwner() != type.pObject()) return false;
  return true;
}

bool bValueNames(const uint8_t* pStorage, const CValueType& type, std::vector<std::u16string>* pNames) noexcept {
  try {
    if (bIsEnumerationType(type)) {
      const CEnumMember* pMember = nullptr;
      if (!bStoredMember(pStorage, type, &pMember)) return false;
      if (pMember) pNames->push_back(pMember->Name());
      return true;
    }
    const CCombinationValue value = Shared(pHeld(pStorage));
    if (!bOwnsMembers(type, value)) return false;
    for (std::u16string& name : CombinationMemberNames(value)) pNames->push_back(std::move(name));
  } catch (...) {
    return false;
  }
  return true;
}

// A combination is stored as the set its type keeps for it (the storage of
// 136 holds no reference); a name the type does not have is refused unless
// the options pass it over.
bool bAssignFromText(uint8_t* pStorage, const CValueType& type, std::u16string_view text,
                     uint32_t nOptions) noexcept {
  if (!type.pObject()) return false;
  if (bIsEnumerationType(type)) {
    const CEnumMember* pMember = pFindMember(*static_cast<const CEnumeration*>(type.pObject()), text, false);
    if (!pMember || text.empty()) return false;
    Hold(pStorage, pMember);
    return true;
  }
  auto& combination = *static_cast<CCombinationType*>(type.pObject());
  std::u16string pieces;
  try {
    pieces.assign(text);
  } catch (...) {
    return false;
  }
  if (!bResolveMembers(combination)) return false;
  const uint32_t nFromText = nOptions & kValueTextSkipUnknown ? kFromTextSkipUnknown : 0;
  CCombinationValue made(pCombinationFromText(combination, pieces.c_str(), u"+", nFromText, nullptr));
  if (!made.pSet()) return false;
  if (made.bEmpty()) return Hold(pStorage, nullptr), true;
  CCombinationSet* pKept = combination.pKeptSet(*made.pSet());
  if (!pKept) return false;
  Hold(pStorage, pKept);
  return true;
}

bool bAssignDefault(uint8_t* pStorage, const CValueType& type) noexcept {
  if (!bIsEnumerationType(type)) return Hold(pStorage, nullptr), true;
  const auto* pEnumeration = static_cast<const CEnumeration*>(type.pObject());
  if (!pEnumeration || pEnumeration->nCount() == 0) return false;
  const CEnumMember* pMember = nullptr;
  SetDefaultMember(*pEnumeration, &pMember, {});
  Hold(pStorage, pMember);
  return true;
}

bool bDescribe(IValueDescription& description, const uint8_t* pStorage, const CValueType& type) noexcept {
  try {
    if (bIsEnumerationType(type)) {
      const CEnumMember* pMember = nullptr;
      if (!bStoredMember(pStorage, type, &pMember)) return false;
      description.displayText = pMember ? pMember->Name() : std::u16string();
      return true;
    }
    description.displayText = CombinationDisplayText(Shared(pHeld(pStorage)));
  } catch (...) {
    return false;
  }
  return true;
}

// A member is stored as it is; a combination as the set its type keeps.
bool bAssignValue(uint8_t* pStorage, const CValueType& type, const void* pValue) noexcept {
  if (bIsEnumerationType(type) || !pValue) return Hold(pStorage, pValue), true;
  auto* pSet = static_cast<CCombinationSet*>(const_cast<void*>(pValue));
  if (pSet->Members().empty()) return Hold(pStorage, nullptr), true;
  CCombinationSet* pKept = pSet->Members().front()->pOwner()->pKeptSet(*pSet);
  if (!pKept) return false;
  Hold(pStorage, pKept);
  return true;
}

const SValueSetServices kNameServices{bValueNames, bAssignFromText, bAssignDefault, bDescribe, bAssignValue};

const SOperandServices kOperandServices{
    nullptr,  // class instances: the class layer's own equality
    [](const void* pMember) noexcept { return pMemberOf(pMember)->pOwner()->bAdmitsEmpty(); },
    [](const void* pFirst, const void* pSecond, int32_t* pOrder) noexcept {
      return bCompareEnumValues(pMemberOf(pFirst), pMemberOf(pSecond), pOrder);
    },
    [](const void* pSet) noexcept { return Shared(pSet).bEmpty(); },
    [](const void* pFirst, const void* pSecond, void** ppUnion) noexcept {
      CCombinationValue value = Shared(pFirst), other = Shared(pSecond);
      if (!bCombinationUnion(value, other, pCombinationTypeOf(value), nullptr)) return false;
      *ppUnion = value.pDetach();
      return true;
    },
};

bool Install() noexcept {
  SetObjectEquality(kTypeEnumeration, nEnumerationsEqual);
  SetObjectEquality(kTypeCombination, nCombinationsEqual);
  SetObjectTextReader(kTypeEnumeration, nEnumerationText);
  SetObjectTextReader(kTypeCombination, nCombinationText);
  SetValueSetServices(&kNameServices);
  SetOperandServices(&kOperandServices);
  return true;
}

[[maybe_unused]] const bool gbInstalled = Install();

}  // namespace

int32_t nEnumerationsEqual(const void* pLeft, const void* pRight) noexcept {
  int32_t nOrder = 0;
  if (!pRight || !bCompareEnumValues(pMemberOf(pLeft), pMemberOf(pRight), &nOrder))
    return pRight ? kObjectComparisonFailed : kObjectsDifferent;
  return nOrder == 0 ? kObjectsEqual : kObjectsDifferent;
}

int32_t nCombinationsEqual(const void* pLeft, const void* pRight) noexcept {
  return bCombinationEqual(Shared(pLeft), Shared(pRight)) ? kObjectsEqual : kObjectsDifferent;
}

int nEnumerationText(const void* pMember, std::u16string* pOut) noexcept {
  try {
    *pOut = pMember ? pMemberOf(pMember)->Name() : std::u16string();
    return kResultOk;
  } catch (...) {
    return kResultNoMemory;
  }
}

int nCombinationText(const void* pSet, std::u16string* pOut) noexcept {
  try {
    nCombinationToText(Shared(pSet), pOut, u"+", u"");
    return kResultOk;
  } catch (...) {
    return kResultNoMemory;
  }
}
