#pragma once
// Values of enumerations (135: a pointer to a CEnumMember, null for none)
// and of combinations (136: a pointer to a counted CCombinationSet, null for
// the empty combination) as the lower layers see them: the stack operators'
// services, the object equality and text of the value operations, and the
// names the serializers and the debugger description use. A value type of
// these codes carries its CEnumeration or CCombinationType as parameter.
// All of them are installed at library start.
#include <cstdint>
#include <string>

class CValueType;
class IValueDescription;

// Object equality: kObjectsEqual, kObjectsDifferent, or
// kObjectComparisonFailed for members of unrelated enumerations.
int32_t nEnumerationsEqual(const void* pLeft, const void* pRight) noexcept;
int32_t nCombinationsEqual(const void* pLeft, const void* pRight) noexcept;
// Text of a value for the conversions: a member's name; member names
// sorted and joined with "+" (empty text for the empty combination).
int nEnumerationText(const void* pMember, std::u16string* pOut) noexcept;
int nCombinationText(const void* pSet, std::u16string* pOut) noexcept;
