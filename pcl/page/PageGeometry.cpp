/*
 * Turns lengths and positions in micrometres into dots, cutting fractions toward zero, and colours
 * into percentages of black; a position is a length less the start of the printable area, itself
 * cut to whole dots.
 */
#include "pcl/page/PageGeometry.h"

#include <algorithm>

#include "pcl/kit/PrintContext.h"

int32_t nLengthToDots(int32_t micrometres) noexcept {
  return int32_t(double(micrometres) / 25400 * kDotsPerInch);
}

int32_t nXToDots(const CPrintContext& context, int32_t micrometres) noexcept {
  const int32_t x = nLengthToDots(micrometres) - int32_t(context.fPrintableStartX() * kDotsPerInch);
  const int32_t last = int32_t(context.nOutputRowWidth()) - 1;
  return x < 0 ? 0 : std::min(x, last);
}

int32_t nYToDots(const CPrintContext& context, int32_t micrometres) noexcept {
  const int32_t y = nLengthToDots(micrometres) - int32_t(context.fPrintableStartY() * kDotsPerInch);
  return y < 0 ? 0 : y;
}

uint32_t nGrayLevel(uint32_t colour) noexcept {
  const int32_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  const int32_t max = std::max({r, g, b}), min = std::min({r, g, b});
  const int32_t lightness = ((max + min) * 240 + 255) / 510;
  int32_t saturation = 0;
  if (max != min) {
    const int32_t d = max - min;
    saturation = lightness <= 120 ? (d * 240 + (max + min) / 2) / (max + min)
                                  : (d * 240 + (510 - max - min) / 2) / (510 - max - min);
  }
  const int32_t darkness = (240 - lightness) * 100 / 240;
  const int32_t purity = saturation * 100 / 240;
  // Strong colours come out lighter than a gray of the same lightness: pure red has lightness 120,
  // darkness 50 and purity 100, so it gives 50 - 5 = 45.
  return uint32_t(darkness - (purity * (darkness / 10)) / 100);
}
