#pragma once
// The fixed size of a stored value by the low byte of its type code (0 for
// none); the interpreter's byte-code size table extends it.
#include <cstdint>

namespace value_sizes {

constexpr uint16_t nStoredSizeOf(uint32_t nCode) noexcept {
  switch (nCode) {
    case 2: case 6: case 17: return 1;
    case 3: case 7: case 81: return 2;
    case 1: case 4: case 8: case 11: case 14: case 15: case 16: case 19: case 20: case 28: case 30: case 32:
    case 53: case 54: case 55: case 61: case 65: case 70: case 71: case 72: case 111: case 134: case 135:
    case 136: case 137: case 138:
      return 4;
    case 5: case 9: case 12: case 26: case 27: case 29: return 8;
    case 10: return 10;
    case 24: return 18;
    case 25: return 20;
    case 31: case 50: return 32;
    case 128: return 9;
    case 129: return 10;
    default: return 0;
  }
}

}  // namespace value_sizes
