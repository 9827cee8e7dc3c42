#pragma once
// The font weight of a style's weight code; bits 28 and 29 of the code ask
// for condensed and expanded text and do not change the weight.
#include <cstdint>

inline constexpr uint32_t kWeightCondensed = 1u << 28;
inline constexpr uint32_t kWeightExpanded = 1u << 29;
inline constexpr int32_t kFontWeightBold = 700;

int32_t nFontWeightFromStyle(uint32_t code) noexcept;
