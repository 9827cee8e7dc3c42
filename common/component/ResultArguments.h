#pragma once
// Element procedures that give their result into an argument of the plain
// value kind instead of a by-reference one. The compiler passes a variable
// given there as a reference, and the machine writes the value the
// procedure left in the argument back into that variable after the call.

#include <cstdint>

#include "common/component/DatabaseManager.h"

inline constexpr uint32_t kElementReadItem = 92;
inline constexpr uint32_t kPlainValueKind = 31;

constexpr bool bHasResultArgument(uint32_t nComponent, uint32_t nElement) noexcept {
  return nComponent == kDatabaseComponent && nElement == kElementReadItem;
}

constexpr bool bIsResultArgument(uint32_t nComponent, uint32_t nElement, uint32_t nParameterCode) noexcept {
  return bHasResultArgument(nComponent, nElement) && (nParameterCode & 0xffff) == kPlainValueKind;
}
