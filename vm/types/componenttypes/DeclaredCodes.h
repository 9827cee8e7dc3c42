#pragma once
// The type code a component member's declared value type reports to code
// that reads it as a plain value.
#include <cstdint>

// Maps the low byte of a declared code (bits 0xFE00 kept); string codes
// take their 8-bit or wide form.
uint16_t nMapDeclaredCode(uint16_t nCode, bool bWide) noexcept;
