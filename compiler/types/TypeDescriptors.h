#pragma once
// The descriptor of an array type (codes 34 and 4130): its element type,
// its dimensions with their sizes, and the size expressions that only the
// run time evaluates.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "compiler/attributes/AttributeValue.h"
#include "compiler/types/CompiledType.h"

struct CNod;

inline constexpr uint32_t kMaxArrayDimensions = 10;

struct CArrayTypeDesc {
  CCompiledType elementType;
  uint32_t elementSize = 0;
  uint32_t dimensionCount = 0;
  std::array<int32_t, kMaxArrayDimensions> sizes{};
  std::array<const CNod*, kMaxArrayDimensions> sizeExpressions{};
  uint32_t flags = 0;  // bit 0: marked; bits 1 and 2: the growth mode
  // The attribute values of the elements.
  std::unique_ptr<std::vector<std::unique_ptr<CAttributeValue>>> attributeValues;

  // Adds a dimension; false past the tenth.
  bool bAddDimension(int32_t size, const CNod* expression = nullptr) noexcept;
  void SetElementType(const CCompiledType& type) noexcept;
  // The product of the sizes times the element size (negative sizes count 0).
  uint64_t nByteSize() const noexcept;
};

// The type that n indexes reach in the array, walking into arrays of
// arrays; null (and *outcome 54, an element that is itself indexed) when
// fewer indexes than dimensions are given or the walk meets what is no
// array.
const CCompiledType* pWalkArrayIndexes(const CArrayTypeDesc& array, int32_t count, int32_t* outcome) noexcept;
// The index counts an element of the array accepts: its dimension count in
// the low 16 bits, and in the high 16 bits the dimensions of the array and
// of the arrays nested in its elements added up (0 when the innermost
// element is an associative array).
uint32_t nArrayIndexRange(const CArrayTypeDesc& array) noexcept;

// The descriptor of a list, a stack or a queue (code 113): its kind and
// the type of its elements.
struct CContainerTypeDesc {
  enum : int32_t { kList = 1, kStack = 2, kQueue = 3 };
  int32_t kind = kList;
  CCompiledType elementType;
  // The values of the attributes its elements take (not in its stored
  // form, which has no place for them).
  std::unique_ptr<std::vector<std::unique_ptr<CAttributeValue>>> attributeValues;
};
