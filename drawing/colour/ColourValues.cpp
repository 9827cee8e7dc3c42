#include "drawing/colour/ColourValues.h"

#include <algorithm>
#include <cmath>

#include "common/colours/SystemColours.h"

namespace {

constexpr double kFull = 255.0;

uint32_t Byte(double value) { return uint32_t(std::clamp(std::lround(value), 0L, 255L)); }

double HueToChannel(double p, double q, double t) {
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (t < 1.0 / 6) return p + (q - p) * 6 * t;
  if (t < 0.5) return q;
  if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
  return p;
}

}  // namespace

bool bIsTransparent(uint32_t colour) noexcept { return colour == kNoColour || colour == kNoColour2; }

uint32_t nColourToRgb(uint32_t colour) noexcept { return colours::nColourToRgb(colour); }

uint32_t nRgbToHsl(uint32_t rgb) noexcept {
  const double r = (rgb & 0xFF) / kFull, g = (rgb >> 8 & 0xFF) / kFull, b = (rgb >> 16 & 0xFF) / kFull;
  const double high = std::max({r, g, b}), low = std::min({r, g, b});
  const double lightness = (high + low) / 2;
  double hue = 0, saturation = 0;
  if (high != low) {
    const double range = high - low;
    saturation = lightness > 0.5 ? range / (2 - high - low) : range / (high + low);
    if (high == r)
      hue = (g - b) / range + (g < b ? 6 : 0);
    else if (high == g)
      hue = (b - r) / range + 2;
    else
      hue = (r - g) / range + 4;
    hue /= 6;
  }
  return Byte(hue * kFull) | Byte(saturation * kFull) << 8 | Byte(lightness * kFull) << 16;
}

uint32_t nHslToRgb(uint32_t hsl) noexcept {
  const double hue = (hsl & 0xFF) / kFull, saturation = (hsl >> 8 & 0xFF) / kFull,
               lightness = (hsl >> 16 & 0xFF) / kFull;
  if (saturation == 0) {
    const uint32_t grey = Byte(lightness * kFull);
    return grey | grey << 8 | grey << 16;
  }
  const double q = lightness < 0.5 ? lightness * (1 + saturation) : lightness + saturation - lightness * saturation;
  const double p = 2 * lightness - q;
  return Byte(HueToChannel(p, q, hue + 1.0 / 3) * kFull) | Byte(HueToChannel(p, q, hue) * kFull) << 8 |
         Byte(HueToChannel(p, q, hue - 1.0 / 3) * kFull) << 16;
}
