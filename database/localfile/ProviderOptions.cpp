/*
 * Translates the engine's option words and mode values into a provider's, by a bit table and a few
 * direct choices. It keeps no state, and engine bits without a rule drop out silently.
 */
#include "database/localfile/ProviderOptions.h"

#include "database/descriptions/ConnectionDescription.h"

namespace {

// Equal values on the two sides need not correspond: engine 0x4000 becomes 0x8000, while the
// provider's 0x4000 comes from 0x80000000. One engine bit may set several provider bits.
constexpr struct {
  uint32_t engine, provider;
} kOptionBits[] = {{0x40, 0x40},         {0x80, 0x80},         {0x100, 0x100 | 0x100000}, {0x200, 0x200},
                   {0x400, 0x400},       {0x800, 0x800},       {0x1000, 0x1000},          {0x2000, 0x2000},
                   {0x4000, 0x8000},     {0x100000, 0x10000},  {0x200000, 0x40000},       {0x400000, 0x80000},
                   {0x1000000, 0x20},    {0x8000000, 0x20000}, {0x80000000u, 0x4000}};

}  // namespace

SProviderOptions MapProviderOptions(uint32_t engineOptions) noexcept {
  SProviderOptions mapped;
  for (const auto& row : kOptionBits)
    if (engineOptions & row.engine) mapped.bits |= row.provider;
  // The lowest lock bit wins: 0x18 gives 1.
  mapped.lockCode = (engineOptions & 0x08) ? 1 : (engineOptions & 0x10) ? 2 : (engineOptions & 0x20) ? 3 : 0;
  return mapped;
}

uint32_t nPositionOptions(uint32_t engineOptions) noexcept {
  return ((engineOptions & 0x80000000u) ? 0x4000u : 0u) | ((engineOptions & 8) ? 1u : 0u);
}

uint32_t nPositionModeCode(uint32_t precision) noexcept {
  return precision >= 1040 && precision <= 1042 ? precision - 1040 : 1;
}

uint32_t nProviderModeCode(uint32_t access) noexcept {
  if (access == kAccessRead) return 1;
  return access == 0 ? 0 : 3;
}
