/*
 * Mixes and converts colours in floating point, then truncates each channel to a byte. RgbToHsl
 * works on channels scaled to 0 to 1, and HslToRgb goes back by asking nHueToChannel for each
 * channel with the hue turned by 120 degrees.
 */
#include "controls/appearance/utilities/ColourModels.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kByteScale = 1.0 / 255.0;

// trunc(v) kept to its low 8 bits, as an unsigned conversion would.
uint8_t nLowByte(double value) noexcept {
  // Converting a non-finite or far too large double to an integer is undefined, so such values
  // give 0 first.
  if (!std::isfinite(value) || std::fabs(value) > 1e15) return 0;
  return uint8_t(int64_t(value) & 0xFF);
}

}  // namespace

uint32_t nBlendColour(uint32_t first, uint32_t second, int32_t percent) noexcept {
  const double w = percent * 0.01;
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    // With channels 200 and 100 and 25 percent this is 100 * 0.75 + 200 * 0.25 = 125.
    const double mixed = double((second >> shift) & 0xFF) * (1.0 - w) + double((first >> shift) & 0xFF) * w;
    const double truncated = std::trunc(mixed);
    const uint32_t byte = truncated >= 256.0 ? 255 : nLowByte(truncated);
    out |= byte << shift;
  }
  return out;
}

void RgbToHsl(HslColour* out, uint32_t colour) noexcept {
  const double r = (colour & 0xFF) * kByteScale, g = (colour >> 8 & 0xFF) * kByteScale,
               b = (colour >> 16 & 0xFF) * kByteScale;
  const double high = std::max({r, g, b}), low = std::min({r, g, b});
  const double l = (high + low) * 0.5;
  double hue = 0.0, s = 0.0;
  // Greys have no range to divide by and keep hue and saturation 0.
  if (high != low) {
    const double range = high - low;
    s = l <= 0.5 ? range / (high + low) : range / (2.0 - (high + low));
    const double dr = (high - r) / range, dg = (high - g) / range, db = (high - b) / range;
    // Yellow (255, 255, 0) gives 6 + 1 - 0 = 7, so 420 degrees, brought back to 60 below. Pure red
    // ends at 360, not 0.
    hue = r == high ? 6.0 + db - dg : g == high ? 2.0 + dr - db : 4.0 + dg - dr;
    hue *= 60.0;
    if (hue < 0.0) hue += 360.0;
    else if (hue > 360.0) hue -= 360.0;
  }
  out->hue = hue;
  out->lightness = std::clamp(l * 100.0, 0.0, 100.0);
  out->saturation = std::clamp(s * 100.0, 0.0, 100.0);
}

uint8_t nHueToChannel(double t1, double t2, double hue) noexcept {
  // One turn is enough for the -120 to 480 that HslToRgb passes for hues from 0 to 360.
  if (hue > 360.0) hue -= 360.0;
  else if (hue < 0.0) hue += 360.0;
  double v;
  if (hue < 60.0) v = t1 + (t2 - t1) * hue * (1.0 / 60.0);
  else if (hue < 180.0) v = t2;
  else if (hue < 240.0) v = t1 + (t2 - t1) * (240.0 - hue) * (1.0 / 60.0);
  else v = t1;
  return nLowByte(std::trunc(v * 255.0));
}

void HslToRgb(uint8_t (&out)[3], double hue, double lightness, double saturation) noexcept {
  if (saturation == 0.0) {
    out[0] = out[1] = out[2] = nLowByte(std::trunc(lightness * 255.0 * 0.01));
    return;
  }
  const double l = lightness * 0.01, s = saturation * 0.01;
  // t2 is the strongest channel and t1 the weakest; lightness 50 with saturation 100 gives 1 and
  // 0.
  const double t2 = l <= 0.5 ? l * (1.0 + s) : l + s - l * s;
  const double t1 = 2.0 * l - t2;
  out[0] = nHueToChannel(t1, t2, hue + 120.0);
  out[1] = nHueToChannel(t1, t2, hue);
  out[2] = nHueToChannel(t1, t2, hue - 120.0);
}
