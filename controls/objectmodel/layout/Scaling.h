#pragma once
// The arithmetic of anchoring: growths scaled by rates in thousandths,
// computed in 64 bits.
#include <cstdint>

// growth × rate / 1000, truncated toward zero, kept in 32 bits.
int32_t nScaleByRate(int32_t growth, int32_t rate) noexcept;
