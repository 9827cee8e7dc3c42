#pragma once
// The descriptor of an array type (codes 34 and 4130): its element type,
// its dimensions with their sizes, and the size expressions that only the
// run time evaluates.
#include <array>
#include <cstdint>

#include "compiler/types/CompiledType.h"

struct CNod;

inline constexpr uint32_t kMaxArrayDimensions = 10;

struct CArrayTypeDesc {
  CCompiledType elementType;
  uint32_t elementSize = 0;
  uint32_t dimensionCount = 0;
  std::array<int32_t, kMaxArrayDimensions> sizes{};
  std::array<const CNod*, kMaxArrayDimensions> sizeExpressions{};
  uint32_t flags = 0;  // bit 0: marked

  // Adds a dimension; false past the tenth.
  bool bAddDimension(int32_t size, const CNod* expression = nullptr) noexcept;
  void SetElementType(const CCompiledType& type) noexcept;
  // The product of the sizes times the element size (negative sizes count 0).
  uint64_t nByteSize() const noexcept;
};

// The value count of a type that stands for several values (code 139):
// its parameter; 1 for every other type.
uint32_t nValueCount(const CCompiledType& type) noexcept;
