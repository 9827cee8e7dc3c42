#pragma once
// Describing a collection member as a type: a one-position member is an
// array of one dimension of its count, a two-position member an array of
// two (rows, columns), both of the member's element type.
#include <cstdint>

#include "vm/types/valuetypes/ValueType.h"

class CExecContext;
class CXError;

// The record a description fills: bit 0 of the flags is set and the type
// becomes the description. The caller releases the type's object.
struct STypeTarget {
  uint32_t nFlags = 0;
  CValueType type;
};

enum : uint16_t { kArrayTypeCode = 4130 };

// The adapters' type-description table.
class ITypeDescriber {
 public:
  virtual void Release() noexcept = 0;
  // 1: 0 when described; -1 when a count could not be read (returned as the source gave it).
  virtual int32_t nDescribeType(STypeTarget* pTarget, CExecContext* pContext, CXError* pError) noexcept = 0;

 protected:
  ~ITypeDescriber() = default;
};

// Makes the target a type of code 4130 holding a new array description
// with the dimension sizes in order (nSecond -1: one dimension) and the
// element type (its element size taken from it). False without memory.
bool MakeArrayTypeValue(CValueType* pTarget, const CValueType& elementType, int32_t nFirst, int32_t nSecond) noexcept;

// The two bodies of the adapters: counts of -1 are returned as they are.
int32_t nDescribeAsArray(STypeTarget* pTarget, const CValueType& elementType, int32_t nCount) noexcept;
int32_t nDescribeAsGrid(STypeTarget* pTarget, const CValueType& elementType, int32_t nRows, int32_t nColumns) noexcept;
