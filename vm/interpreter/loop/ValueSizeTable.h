#pragma once
// ValueSizeTable: the bytes a raw value of a type occupies in byte code, by
// the low byte of its type code (0: a raw constant of the type has no
// value bytes). Stored values and the type descriptors of compiled code use
// the same sizes; byte code adds the codes that only occur there.
#include <array>
#include <cstdint>

#include "vm/types/valuetypes/StoredValueSizes.h"

namespace value_sizes {

constexpr uint16_t nSizeOf(uint32_t nCode) noexcept {
  switch (nCode) {
    case 153: case 154: case 155: case 156: case 158: case 159: case 160: case 163: case 166: case 168:
    case 169: case 171: case 233:
      return 4;
    case 157: case 161: case 164: return 8;
    case 150: return 27;
    default: return nStoredSizeOf(nCode);
  }
}

constexpr std::array<uint16_t, 256> MakeTable() noexcept {
  std::array<uint16_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) table[i] = nSizeOf(i);
  return table;
}

}  // namespace value_sizes

inline constexpr std::array<uint16_t, 256> ValueSizeTable = value_sizes::MakeTable();
