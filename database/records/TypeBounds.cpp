/*
 * Overwrites a typed value with the lowest or highest content of the scalar type it already has.
 * Both public functions share one helper, which asks a switch for the bound's width and bytes and
 * touches the value only when the type has a bound.
 */
#include "database/records/TypeBounds.h"

#include <cstdint>
#include <cstring>

#include "common/values/CTypedValue.h"

namespace {

// The bound in memory order (little-endian); false for a type without one.
bool bBoundBytes(uint8_t type, bool maximum, uint8_t bytes[10], uint32_t* size) noexcept {
  uint64_t bound = 0;
  switch (type) {
    case kTypeUInt8: *size = 1, bound = maximum ? 0xFF : 0; break;
    case kTypeUInt16: *size = 2, bound = maximum ? 0xFFFF : 0; break;
    case kTypeUInt32: *size = 4, bound = maximum ? 0xFFFFFFFFu : 0; break;
    case kTypeUInt64: *size = 8, bound = maximum ? ~uint64_t(0) : 0; break;
    case kTypeInt8: *size = 1, bound = maximum ? 0x7F : 0x80; break;
    case kTypeInt16: *size = 2, bound = maximum ? 0x7FFF : 0x8000; break;
    case kTypeInt32: *size = 4, bound = maximum ? 0x7FFFFFFFu : 0x80000000u; break;
    case kTypeInt64: *size = 8, bound = maximum ? 0x7FFFFFFFFFFFFFFFull : 0x8000000000000000ull; break;
    // The real bounds are the largest finite magnitudes, about 3.4e38 here, so the infinities lie
    // outside them; the minimum differs only in its sign bit.
    case kTypeReal32: *size = 4, bound = maximum ? 0x7F7FFFFFu : 0xFF7FFFFFu; break;
    case kTypeReal64: *size = 8, bound = maximum ? 0x7FEFFFFFFFFFFFFFull : 0xFFEFFFFFFFFFFFFFull; break;
    case kTypeCurrency:
      *size = 10;
      // Ten bytes do not fit the 64-bit bound, so this case fills the array itself, sign byte
      // last.
      std::memset(bytes, maximum ? 0xFF : 0, 9);
      bytes[9] = maximum ? 0x7F : 0x80;
      return true;
    default: return false;
  }
  // Low byte first: the 16-bit minimum 0x8000 is stored as 00 80.
  for (uint32_t i = 0; i < *size; ++i) bytes[i] = uint8_t(bound >> (8 * i));
  return true;
}

void SetBound(CTypedValue& value, bool maximum) noexcept {
  const uint8_t type = value.nLowType();
  uint8_t bytes[10] = {};
  uint32_t size = 0;
  if (!bBoundBytes(type, maximum, bytes, &size)) return;
  value.SetType(type);
  std::memcpy(value.pData(), bytes, size);
}

}  // namespace

void SetTypeMinimum(CTypedValue& value) noexcept { SetBound(value, false); }
void SetTypeMaximum(CTypedValue& value) noexcept { SetBound(value, true); }
