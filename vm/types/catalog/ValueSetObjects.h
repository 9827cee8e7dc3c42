#pragma once
// The operations of enumeration values (135) and combination values (136)
// that the value operations reach through installed interfaces: their text
// (conversions to texts and to 148 and 149, the name property) and their
// equality.
#include <cstdint>
#include <string>

// 0; the text of an enumeration value (a pointer to the set's value, null:
// none) or of a combination (the set's object for the options chosen).
int nEnumerationText(const void* pValue, std::u16string* pOut) noexcept;
int nCombinationText(const void* pCombination, std::u16string* pOut) noexcept;
// A value equals only itself (nObjectsEqual answers that); two others of
// one set differ, and values that no set lists together cannot be compared
// (kObjectComparisonFailed).
int32_t nEnumerationsEqual(const void* pLeft, const void* pRight) noexcept;
// Two combinations are equal when they hold the same options of the same
// set; one without options equals none (null).
int32_t nCombinationsEqual(const void* pLeft, const void* pRight) noexcept;

// Installs them at library start.
void InstallValueSetObjectOperations() noexcept;
