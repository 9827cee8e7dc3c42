#pragma once
// The value conventions every reader of series values shares: the slot
// without a value, and the extreme doubles the statistics start from.
#include <bit>
#include <cfloat>
#include <cstdint>

namespace charts {

// dNoValue: the double whose high word is 0xFFF80000 and low word 0.
inline constexpr uint64_t kNoValueBits = 0xFFF8000000000000ull;
inline const double dNoValue = std::bit_cast<double>(kNoValueBits);

inline bool bIsNoValue(double value) noexcept { return std::bit_cast<uint64_t>(value) == kNoValueBits; }

// Colour words of a series or point without a colour of its own.
inline constexpr int32_t kPaletteColour = -1;
inline constexpr int32_t kAutomaticColour = -3;
inline constexpr uint32_t kNotGiven = 0xFBADC0DE;

}  // namespace charts
