#pragma once
// Colour values of the language: 32-bit colours with red in the low byte,
// system colour codes (0xF1000000-0xF7900002), the two "no colour" codes
// and the omitted-argument marker; their device colours, and conversion to
// and from packed hue, saturation and lightness.
#include <cstdint>

inline constexpr uint32_t kNoColour = 0xFF000000;
inline constexpr uint32_t kNoColour2 = 0xFF000001;
inline constexpr uint32_t kOmitted = 0xFBADC0DE;
inline constexpr uint32_t kBlack = 0;

// The device colour a drawing call takes: a system colour code becomes the
// platform's colour of its system colour index, the "no colour" codes and
// the omitted marker 0xFFFFFFFF (-1), any other value stays.
uint32_t nColourToRgb(uint32_t colour) noexcept;
// True for the two "no colour" codes.
bool bIsTransparent(uint32_t colour) noexcept;

// RGB colour to hue (bits 0-7), saturation (8-15) and lightness (16-23),
// each 0-255; and back.
uint32_t nRgbToHsl(uint32_t rgb) noexcept;
uint32_t nHslToRgb(uint32_t hsl) noexcept;
