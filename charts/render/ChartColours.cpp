/*
 * Supplies the palette, shading, HSL conversions, number texts and rounding that the charts share.
 * Colour words carry red in the lowest byte, then green, then blue. Apart from the palette, which
 * is built once and then only read, the functions keep no state.
 */
#include "charts/render/ChartColours.h"

#include <cmath>
#include <cstdio>

#include "common/colours/SystemColours.h"

namespace charts {

namespace {

constexpr uint32_t kRow0[12] = {0x808000, 0xFF9999, 0x663399, 0x35ABFD, 0x00CC00, 0x8080FF,
                                0xCC6600, 0xFFCCCC, 0x0000FF, 0x00FFFF, 0x800080, 0xFF0000};
constexpr uint32_t kRow1[11] = {0x40D4FF, 0xF89DD7, 0xE6C365, 0x33E4B0, 0x69BFFF, 0xFFA3B2,
                                0xCBD75E, 0x2BEBD8, 0xC79DFF, 0xE8AF67, 0x71E388};
constexpr double kTwoPi = 6.28318530718;

// The callers pass a hue shifted by a third of a turn either way, so it is first wrapped back into
// 0 to 1. The channel then rises from p to q, stays there, falls back and rests at p.
double HueToChannel(double p, double q, double h) noexcept {
  if (h < 0) h += 1;
  if (h > 1) h -= 1;
  if (6 * h < 1) return p + (q - p) * 6 * h;
  if (2 * h < 1) return q;
  if (3 * h < 2) return p + (q - p) * (2.0 / 3 - h) * 6;
  return p;
}

uint32_t nByte(double v) noexcept { return v <= 0 ? 0 : v >= 255 ? 255 : uint32_t(v); }

}  // namespace

CChartPalette::CChartPalette() : m_rows{{kRow0, 12}, {kRow1, 11}} {}

// Index 12 in row 0 wraps to 0. The remainder of a negative n is negative, so the length is added:
// -1 gives 11.
uint32_t CChartPalette::nColour(int32_t row, int32_t n) const noexcept {
  const Row& chosen = row >= 0 && row < 2 ? m_rows[row] : m_rows[0];
  int32_t index = n % chosen.length;
  if (index < 0) index += chosen.length;
  return chosen.colours[index];
}

const CChartPalette& ChartPalette() noexcept {
  static const CChartPalette palette;
  return palette;
}

uint32_t nLighterColour(uint32_t colour) noexcept {
  uint32_t out = 0;
  for (uint32_t shift = 0; shift < 24; shift += 8) {
    const uint32_t b = colour >> shift & 0xFF;
    // The bytes 0x10, 0x40 and 0xC0 become 0x50, 0x80 and 0xFF, with no carry into the next byte.
    out |= (b < 192 ? b + 64 : 255) << shift;
  }
  return out;
}

uint32_t nDarkerColour(uint32_t colour) noexcept {
  uint32_t out = 0;
  for (uint32_t shift = 0; shift < 24; shift += 8) {
    const uint32_t b = colour >> shift & 0xFF;
    out |= (b > 64 ? b - 64 : 0) << shift;
  }
  return out;
}

// Exactly one half goes down: 2.5 gives 2 and 2.51 gives 3.
int32_t nRoundHalfDown(double x) noexcept {
  const double f = std::floor(x);
  return int32_t(x - f > 0.5 ? f + 1 : f);
}

// Hue and lightness are rounded half down, but saturation is cut off. Pure red, 0x0000FF, has hue
// 0, saturation 255 and lightness 127.5 kept as 127, packed as 0x7FFF00. Greys keep hue and
// saturation 0, which avoids dividing by d.
uint32_t nRgbToHsl(uint32_t colour) noexcept {
  const double r = (colour & 0xFF) / 255.0, g = (colour >> 8 & 0xFF) / 255.0, b = (colour >> 16 & 0xFF) / 255.0;
  const double high = std::fmax(r, std::fmax(g, b)), low = std::fmin(r, std::fmin(g, b));
  const double l = (high + low) / 2, d = high - low;
  double h = 0, s = 0;
  if (d != 0) {
    s = l < 0.5 ? d / (high + low) : d / (2 - high - low);
    const double dr = ((high - r) / 6 + d / 2) / d, dg = ((high - g) / 6 + d / 2) / d, db = ((high - b) / 6 + d / 2) / d;
    if (r == high) h = db - dg;
    else if (g == high) h = 1.0 / 3 + dr - db;
    else h = 2.0 / 3 + dg - dr;
    if (h < 0) h += 1;
    if (h > 1) h -= 1;
  }
  return uint32_t(nRoundHalfDown(h * 255)) | nByte(s * 255) << 8 | uint32_t(nRoundHalfDown(l * 255)) << 16;
}

// Converting there and back is not exact, because each part was reduced to a byte.
uint32_t nHslToRgb(uint32_t hsl) noexcept {
  const double h = (hsl & 0xFF) / 255.0, s = (hsl >> 8 & 0xFF) / 255.0, l = (hsl >> 16 & 0xFF) / 255.0;
  if (s == 0) {
    const uint32_t grey = nByte(l * 255);
    return grey | grey << 8 | grey << 16;
  }
  const double q = l < 0.5 ? l * (1 + s) : (l + s) - s * l;
  const double p = 2 * l - q;
  return nByte(HueToChannel(p, q, h + 1.0 / 3) * 255) | nByte(HueToChannel(p, q, h) * 255) << 8 |
         nByte(HueToChannel(p, q, h - 1.0 / 3) * 255) << 16;
}

uint32_t nLightenByHsl(uint32_t colour) noexcept {
  const uint32_t hsl = nRgbToHsl(colour);
  // The sum may pass 255, so nByte must cap it before it is packed: 100 becomes 119, 250 becomes
  // 255.
  const double lightness = double(hsl >> 16 & 0xFF) + 19.125;
  return nHslToRgb((hsl & 0xFFFF) | nByte(lightness) << 16);
}

// With start 0, the angles 6 and 7 give 1, since a turn ends at about 6.28.
int32_t bDifferentTurn(double start, double a1, double a2) noexcept {
  const double inverse = 1.0 / kTwoPi;
  return std::floor((a1 - start) * inverse) != std::floor((a2 - start) * inverse) ? 1 : 0;
}

std::u16string FormatNumberText(double value, int32_t decimals) {
  // The longest text is a sign, 309 digits, a point and 60 decimals, 371 characters; the cap of 60
  // decimals below is what keeps it within the buffer.
  char buffer[400];
  if (!std::isfinite(value)) {
    std::snprintf(buffer, sizeof buffer, "%s", std::isnan(value) ? "NaN" : value > 0 ? "Inf" : "-Inf");
  } else if (decimals == -1) {
    std::snprintf(buffer, sizeof buffer, "%f", value);
  } else {
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals < 0 ? 0 : decimals > 60 ? 60 : decimals, value);
  }
  std::u16string text(buffer, buffer + std::char_traits<char>::length(buffer));
  // Zeros go only after a point, so 100 is not cut to 1. 12.500000 becomes 12.5, and 3.000000
  // becomes "3." and then 3.
  if (decimals != 0 && text.find(u'.') != std::u16string::npos) {
    while (!text.empty() && text.back() == u'0') text.pop_back();
    if (!text.empty() && (text.back() < u'0' || text.back() > u'9')) text.pop_back();
  }
  return text;
}

uint32_t nScreenColour(int32_t colour) noexcept { return colours::nColourToRgb(uint32_t(colour)); }

int32_t nNear(double v) noexcept {
  const double r = std::floor(v + 0.5);
  // Written so that NaN fails the test too and gives INT32_MIN; the two limits keep the conversion
  // to int defined.
  if (!(r >= -2147483648.0)) return INT32_MIN;
  if (r > 2147483647.0) return INT32_MAX;
  return int32_t(r);
}

}  // namespace charts
