#pragma once
// The bounds of a fixed array as compiled code stores them: an 8-bit
// dimension count, one signed 32-bit size per dimension, then the element's
// value type in its own stream form. Array descriptions and declaration
// records both read and write this form.
#include <cstdint>
#include <span>
#include <vector>

#include "vm/types/valuetypes/ValueType.h"

class CBinaryStream;
class CXError;

// A negative dimension size in array bounds.
constexpr uint32_t kErrNegativeDimension = 2329;
// Reading flag: negative dimension sizes are accepted.
constexpr uint32_t kBoundsAcceptNegative = 0x8;

struct CArrayBounds {
  CArrayBounds() noexcept = default;
  CArrayBounds(const CArrayBounds&) = delete;
  CArrayBounds& operator=(const CArrayBounds&) = delete;
  ~CArrayBounds() { type.Release(); }

  CValueType type;
  uint32_t nElementSize = 0;  // the type's storage size, 0 for an empty type
  std::vector<int32_t> dimensions;
};

// False when more than 255 dimensions are given or the stream refuses.
bool WriteArrayBounds(CBinaryStream& stream, std::span<const int32_t> dimensions, const CValueType& type,
                      uint32_t nOptions, IValueTypeContext* pContext) noexcept;
bool WriteArrayBounds(const CArrayBounds& bounds, CBinaryStream& stream) noexcept;
// Replaces the bounds by those read; a negative size is refused (error 2329
// in pError) unless nFlags holds kBoundsAcceptNegative. The value type is
// read with the options and context given.
bool bReadArrayBounds(CArrayBounds& bounds, CBinaryStream& stream, uint32_t nFlags, CXError* pError,
                      uint32_t nOptions = 0, IValueTypeContext* pContext = nullptr) noexcept;
