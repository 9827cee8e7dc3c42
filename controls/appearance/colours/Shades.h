#pragma once
// Colour values of the appearance records and their shades: RGB below
// 0x01000000 (red in the low byte), system colours from 0xF1000000,
// transparent 0xFF000000 and 0xFFFFFFFF, 0xFBADC0DE not set.
#include <cstdint>

#include "controls/objectmodel/colours/Colours.h"

inline constexpr uint32_t kColourTransparent = 0xFF000000;
inline constexpr uint32_t kColourTransparentAlt = 0xFFFFFFFF;
inline constexpr uint32_t kColourNotSet = 0xFBADC0DE;
inline constexpr uint32_t kColourHighlight3D = 0xF1000000;
inline constexpr uint32_t kColourLight3D = 0xF1800000;

inline bool bIsTransparentColour(uint32_t colour) noexcept {
  return colour == kColourTransparent || colour == kColourTransparentAlt;
}
inline bool bIsRgbColour(uint32_t colour) noexcept { return colour < 0x01000000; }

// 0xF1800000 > 0xF1000000 > 0xF2000000 > 0xF3000000 > 0xF3800000 > black;
// an RGB value loses 64 on each channel; other codes stay.
uint32_t nDarkerShade(uint32_t colour) noexcept;
// The same ladder upwards to white; an RGB value gains 64 on each channel.
uint32_t nLighterShade(uint32_t colour) noexcept;

// What nColourToRgb answers for the transparent codes and "not set".
inline constexpr uint32_t kNothingToPaint = 0xFFFFFFFF;
