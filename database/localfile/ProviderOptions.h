#pragma once
// The engine's read and write options as an access provider reads them:
// its option bits and a lock code (1 for 0x08, else 2 for 0x10, else 3
// for 0x20, else 0).
#include <cstdint>

struct SProviderOptions {
  uint32_t bits = 0;
  uint32_t lockCode = 0;
};

SProviderOptions MapProviderOptions(uint32_t engineOptions) noexcept;
// The options of the per-mille and position calls: 0x80000000 gives
// 0x4000 and 8 gives 1.
uint32_t nPositionOptions(uint32_t engineOptions) noexcept;
// The mode code of a per-mille precision: 1040 gives 0, 1041 1, 1042 2,
// any other 1.
uint32_t nPositionModeCode(uint32_t precision) noexcept;
// The mode code of an access mode: read 1, read/write 3, none 0, other 3.
uint32_t nProviderModeCode(uint32_t access) noexcept;
