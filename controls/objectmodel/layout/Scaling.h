#pragma once
// The arithmetic of anchoring: growths scaled by rates in thousandths and
// the rounding division of rebasing, both computed in 64 bits.
#include <cstdint>

// growth × rate / 1000, truncated toward zero, kept in 32 bits.
int32_t nScaleByRate(int32_t growth, int32_t rate) noexcept;
// number × numerator / denominator rounded to the nearest (halves away
// from zero); -1 for a zero denominator or a result outside 32 bits.
int32_t nMulDiv(int32_t number, int32_t numerator, int32_t denominator) noexcept;
