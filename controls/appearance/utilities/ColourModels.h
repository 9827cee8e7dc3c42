#pragma once
// Colour arithmetic of the controls: blending two RGB colours by a
// percentage, and converting between RGB (red in the low byte) and hue,
// lightness and saturation.
#include <cstdint>

struct HslColour {
  double hue;         // degrees
  double lightness;   // percent
  double saturation;  // percent
};

// Percent 100 gives the first colour, 0 the second; the top byte is 0.
uint32_t nBlendColour(uint32_t first, uint32_t second, int32_t percent) noexcept;
void RgbToHsl(HslColour* out, uint32_t colour) noexcept;
// Three bytes: red, green, blue.
void HslToRgb(uint8_t (&out)[3], double hue, double lightness, double saturation) noexcept;
uint8_t nHueToChannel(double t1, double t2, double hue) noexcept;
