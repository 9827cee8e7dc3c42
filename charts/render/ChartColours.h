#pragma once
// The colour arithmetic and number texts every chart kind shares: the
// default palette of new series, lighter and darker shades, the HSL
// conversions, and the number text written before a display mask.
#include <cstdint>
#include <string>

namespace charts {

class CChartPalette {
 public:
  CChartPalette();
  // Row `row` (row 0 for a row outside the palette), colour n modulo the
  // row's length (the remainder of a signed division).
  uint32_t nColour(int32_t row, int32_t n) const noexcept;

 private:
  struct Row {
    const uint32_t* colours;
    int32_t length;
  };
  Row m_rows[2];
};

// The shared palette.
const CChartPalette& ChartPalette() noexcept;
inline uint32_t nPaletteColour(int32_t row, int32_t n) noexcept { return ChartPalette().nColour(row, n); }

// Each colour byte b: b + 64 below 192, else 255 (lighter) / b - 64 above
// 64, else 0 (darker); the top byte becomes 0.
uint32_t nLighterColour(uint32_t colour) noexcept;
uint32_t nDarkerColour(uint32_t colour) noexcept;
// HSL packed as hue, saturation and lightness in the three low bytes.
uint32_t nRgbToHsl(uint32_t colour) noexcept;
uint32_t nHslToRgb(uint32_t hsl) noexcept;
// Lightness + 19.125 (kept within 0..255).
uint32_t nLightenByHsl(uint32_t colour) noexcept;
// floor(x) + 1 when x - floor(x) > 0.5, else floor(x).
int32_t nRoundHalfDown(double x) noexcept;
// Whether a1 and a2 lie in different turns counted from start.
int32_t bDifferentTurn(double start, double a1, double a2) noexcept;
// The value printed with "%f" (decimals -1) or that many decimals; unless
// decimals is 0, trailing zeros go and then a trailing non-digit.
std::u16string FormatNumberText(double value, int32_t decimals);
// The colour of a colour word drawn on the screen (system colour codes
// resolved); 0xFF000000 (no colour) stays.
uint32_t nScreenColour(int32_t colour) noexcept;

// Rounding half up at the last step of the geometry: floor(v + 0.5).
int32_t nNear(double v) noexcept;

}  // namespace charts
