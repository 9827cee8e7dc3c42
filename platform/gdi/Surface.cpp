/*
 * Stores pixels in DIB layout and converts between COLORREFs and the values each depth stores.
 * Reads and writes go through Row, which hides whether memory runs top-down or bottom-up, so y
 * counts from the top. Depths of 16 bits and more encode the colour in the value itself, while
 * lower depths store an index into the surface's palette. Coordinates are not range-checked here,
 * so callers must clip before they read or write.
 */
#include "platform/gdi/Surface.h"

#include <cstring>
#include <limits>

namespace platform::gdi {

namespace {

// Squared distance over the three channels. No root is needed because only the order matters, and
// the largest sum, 3 * 255 * 255 = 195075, fits easily.
uint32_t Distance(uint32_t a, uint32_t b) {
  auto channel = [](uint32_t p, int shift) { return static_cast<int32_t>((p >> shift) & 0xFF); };
  int32_t dr = channel(a, 16) - channel(b, 16), dg = channel(a, 8) - channel(b, 8), db = channel(a, 0) - channel(b, 0);
  return static_cast<uint32_t>(dr * dr + dg * dg + db * db);
}

uint32_t NearestPaletteIndex(const std::vector<uint32_t>& palette, uint32_t pixel) {
  uint32_t best = 0, bestDistance = std::numeric_limits<uint32_t>::max();
  for (uint32_t i = 0; i < palette.size(); ++i) {
    uint32_t d = Distance(palette[i], pixel & 0xFFFFFF);
    // The strict comparison lets the lowest index win a tie. An empty palette yields index 0.
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

std::vector<uint32_t> DefaultPalette(uint16_t bpp) {
  if (bpp == 1) return {0x000000, 0xFFFFFF};
  if (bpp == 4) {
    std::vector<uint32_t> palette;
    // 17 is 255 / 15, so the 16 greys run evenly from 0x000000 over 0x111111 to 0xFFFFFF.
    for (uint32_t i = 0; i < 16; ++i) palette.push_back(i * 17 << 16 | i * 17 << 8 | i * 17);
    return palette;
  }
  if (bpp != 8) return {};
  // A 6x6x6 colour cube and a grey ramp.
  std::vector<uint32_t> palette;
  for (uint32_t r = 0; r < 6; ++r)
    for (uint32_t g = 0; g < 6; ++g)
      for (uint32_t b = 0; b < 6; ++b) palette.push_back((r * 51) << 16 | (g * 51) << 8 | (b * 51));
  // The cube fills 216 entries and leaves 40 for the ramp: entry 216 gives 0 and entry 255 gives
  // 39 * 255 / 39 = 255.
  while (palette.size() < 256) {
    uint32_t v = static_cast<uint32_t>((palette.size() - 216) * 255 / 39);
    palette.push_back(v << 16 | v << 8 | v);
  }
  return palette;
}

}  // namespace

int32_t DibRowBytes(int32_t width, uint16_t bitsPerPixel) noexcept {
  if (width < 0) return 0;
  uint64_t bits = static_cast<uint64_t>(width) * bitsPerPixel;
  // Rounds up to whole 32-bit words: 10 pixels at 24 bits are 240 bits, (240 + 31) / 32 = 8 words,
  // so 32 bytes.
  uint64_t bytes = (bits + 31) / 32 * 4;
  return bytes > 0x7FFFFFFF ? 0 : static_cast<int32_t>(bytes);
}

// Members are initialised in declaration order, and rowBytes_ has to precede bits_, whose size
// depends on it. A height of zero or less allocates no pixels.
Surface::Surface(int32_t width, int32_t height, uint16_t bitsPerPixel, bool bottomUp, std::vector<uint32_t> palette)
    : width_(width), height_(height), bpp_(bitsPerPixel), bottomUp_(bottomUp),
      rowBytes_(DibRowBytes(width, bitsPerPixel)),
      bits_(static_cast<size_t>(rowBytes_) * static_cast<size_t>(height > 0 ? height : 0)),
      palette_(palette.empty() ? DefaultPalette(bitsPerPixel) : std::move(palette)) {}

uint32_t Surface::ValueMask() const {
  return bpp_ == 32 ? 0x00FFFFFFu : bpp_ == 24 ? 0xFFFFFFu : bpp_ == 16 ? 0xFFFFu : bpp_ == 8 ? 0xFFu : bpp_ == 4 ? 0xFu : 1u;
}

uint32_t Surface::Read(int32_t x, int32_t y) const {
  const uint8_t* row = Row(y);
  switch (bpp_) {
    case 32: {
      uint32_t v;
      std::memcpy(&v, row + x * 4, 4);
      return v & 0xFFFFFF;
    }
    case 24: {
      const uint8_t* p = row + x * 3;
      return p[0] | p[1] << 8 | p[2] << 16;
    }
    case 16: return row[x * 2] | row[x * 2 + 1] << 8;
    case 8: return row[x];
    // The left pixel of a pair is the high nibble; at one bit per pixel the leftmost pixel is
    // likewise the top bit.
    case 4: return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF;
    default: return (row[x >> 3] >> (7 - (x & 7))) & 1;
  }
}

void Surface::Write(int32_t x, int32_t y, uint32_t value) {
  uint8_t* row = Row(y);
  switch (bpp_) {
    case 32: {
      uint32_t v = value & 0xFFFFFF;
      std::memcpy(row + x * 4, &v, 4);
      return;
    }
    case 24: {
      uint8_t* p = row + x * 3;
      p[0] = value & 0xFF;
      p[1] = (value >> 8) & 0xFF;
      p[2] = (value >> 16) & 0xFF;
      return;
    }
    case 16:
      row[x * 2] = value & 0xFF;
      row[x * 2 + 1] = (value >> 8) & 0xFF;
      return;
    case 8: row[x] = value & 0xFF; return;
    case 4: {
      int shift = (x & 1) ? 0 : 4;
      // Clears just this pixel's nibble, so the neighbour sharing the byte keeps its value.
      row[x >> 1] = static_cast<uint8_t>((row[x >> 1] & ~(0xF << shift)) | (value & 0xF) << shift);
      return;
    }
    default: {
      uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
      row[x >> 3] = (value & 1) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit);
    }
  }
}

uint32_t Surface::ValueOfColour(ColourRef colour) const {
  uint32_t pixel = PixelOfColour(colour);
  switch (bpp_) {
    case 32:
    case 24: return pixel;
    case 16: {
      // 5-6-5, rounded to the nearest level.
      uint32_t r = (RedOf(colour) * 31 + 127) / 255, g = (GreenOf(colour) * 63 + 127) / 255,
               b = (BlueOf(colour) * 31 + 127) / 255;
      // Red 128 becomes (128 * 31 + 127) / 255 = 16.
      return r << 11 | g << 5 | b;
    }
    default: return NearestPaletteIndex(palette_, pixel);
  }
}

ColourRef Surface::ColourOfValue(uint32_t value) const {
  switch (bpp_) {
    case 32:
    case 24: return ColourOfPixel(value);
    case 16: {
      uint32_t r = (value >> 11) & 31, g = (value >> 5) & 63, b = value & 31;
      // The division truncates: level 31 gives 255 and level 16 gives 131, so a colour may not
      // survive a round trip unchanged.
      return Rgb(static_cast<uint8_t>(r * 255 / 31), static_cast<uint8_t>(g * 255 / 63),
                 static_cast<uint8_t>(b * 255 / 31));
    }
    // An index past the end of the palette shows as black.
    default: return value < palette_.size() ? ColourOfPixel(palette_[value]) : 0;
  }
}

}  // namespace platform::gdi
