#pragma once
// Small pictures written by the tests: BMP files of every depth in either
// row order, and PNG files through libpng's writer.
#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace image_fixtures {

using Bytes = std::vector<uint8_t>;

inline void PutU16(Bytes& b, size_t at, uint32_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
inline void PutU32(Bytes& b, size_t at, uint32_t v) {
  PutU16(b, at, v & 0xFFFF);
  PutU16(b, at + 2, v >> 16);
}

// The colours of the fixture palette (0x00RRGGBB): index i is kPalette[i % 4].
inline constexpr uint32_t kPalette[4] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

// The colour of pixel (x, y) (y from the top) of every fixture picture.
inline uint32_t FixtureColour(int x, int y, int bits) {
  const uint32_t index = uint32_t(x + 2 * y) % 4;
  if (bits == 1) return kPalette[index % 2];
  return kPalette[index];
}

// A BMP file of width x height at `bits` per pixel (1, 4, 8, 24, 32);
// rows stored top-down when `topDown`.
inline Bytes MakeBmp(int bits, int width, int height, bool topDown = false) {
  const uint32_t entries = bits <= 8 ? (1u << bits) : 0;
  const uint32_t rowBytes = ((uint32_t(bits) * width + 31) / 32) * 4;
  const uint32_t offset = 14 + 40 + entries * 4;
  Bytes b(offset + rowBytes * height, 0);
  b[0] = 'B';
  b[1] = 'M';
  PutU32(b, 2, uint32_t(b.size()));
  PutU32(b, 10, offset);
  PutU32(b, 14, 40);
  PutU32(b, 18, uint32_t(width));
  PutU32(b, 22, uint32_t(topDown ? -height : height));
  PutU16(b, 26, 1);
  PutU16(b, 28, uint32_t(bits));
  for (uint32_t i = 0; i < entries; ++i) PutU32(b, 54 + 4 * i, kPalette[i % 4]);
  for (int y = 0; y < height; ++y) {
    const size_t row = offset + size_t(topDown ? y : height - 1 - y) * rowBytes;
    for (int x = 0; x < width; ++x) {
      const uint32_t colour = FixtureColour(x, y, bits);
      const uint32_t index = uint32_t(x + 2 * y) % 4 % (bits == 1 ? 2 : 4);
      if (bits == 1) b[row + x / 8] |= uint8_t(index << (7 - x % 8));
      if (bits == 4) b[row + x / 2] |= uint8_t(index << (x % 2 ? 0 : 4));
      if (bits == 8) b[row + x] = uint8_t(index);
      if (bits >= 24) {
        uint8_t* p = &b[row + size_t(x) * (bits / 8)];
        p[0] = uint8_t(colour);
        p[1] = uint8_t(colour >> 8);
        p[2] = uint8_t(colour >> 16);
      }
    }
  }
  return b;
}

// A PNG file of `format` (PNG_FORMAT_...) from its pixels, with an
// optional colour map.
inline Bytes MakePng(uint32_t format, int width, int height, const void* pixels, const void* colourMap = nullptr,
                     uint32_t colourCount = 0) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = uint32_t(width);
  image.height = uint32_t(height);
  image.format = format;
  image.colormap_entries = colourCount;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, colourMap)) return {};
  Bytes out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, colourMap)) return {};
  out.resize(size);
  return out;
}

}  // namespace image_fixtures
