#pragma once
// Equality of the objects that values hold by handle: element references
// (108), class instances (111), enumeration values (135) and combination
// values (136). Objects have no order; whether two of them are equal is an
// operation of their kind, which the part that owns the kind installs at
// library start. A kind without one compares by identity.
#include <cstdint>

// Answers of an equality operation.
enum : int32_t {
  kObjectsDifferent = 0,
  kObjectsEqual = 1,
  kObjectComparisonFailed = -1,  // the comparison could not be carried out
};

// Compares an object of the kind with another (null for 135 and 136: no value).
using ObjectEqualityFn = int32_t (*)(const void* pLeft, const void* pRight) noexcept;

// Installs (null: removes) the equality of a kind (108, 111, 135 or 136;
// other codes are ignored).
void SetObjectEquality(uint16_t nCode, ObjectEqualityFn pfnEqual) noexcept;

// The equality of two objects of a kind: one object equals itself; a null
// left is never equal, except that enumeration and combination values
// without a value (null) are one value; else the kind's operation, or
// different when the kind has none.
int32_t nObjectsEqual(uint16_t nCode, const void* pLeft, const void* pRight) noexcept;
