#pragma once
// Small pictures written by the tests: BMP files of every depth in either
// row order, PNG files through libpng's writer and JPEG files through
// libjpeg's compressor.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>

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

// A JPEG file of width x height from its top-down rows of `components`
// bytes a pixel (1 grey, 3 red-green-blue, 4 CMYK, others of no colour
// space), at the best quality.
inline Bytes MakeJpeg(int components, int width, int height, const uint8_t* pixels) {
  jpeg_compress_struct job{};
  jpeg_error_mgr errors{};
  job.err = jpeg_std_error(&errors);
  jpeg_create_compress(&job);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&job, &out, &size);
  job.image_width = JDIMENSION(width);
  job.image_height = JDIMENSION(height);
  job.input_components = components;
  const J_COLOR_SPACE spaces[] = {JCS_UNKNOWN, JCS_GRAYSCALE, JCS_UNKNOWN, JCS_RGB, JCS_CMYK};
  job.in_color_space = components <= 4 ? spaces[components] : JCS_UNKNOWN;
  jpeg_set_defaults(&job);
  jpeg_set_quality(&job, 100, TRUE);
  jpeg_start_compress(&job, TRUE);
  const size_t rowBytes = size_t(width) * size_t(components);
  while (job.next_scanline < job.image_height) {
    JSAMPROW row = const_cast<uint8_t*>(pixels) + job.next_scanline * rowBytes;
    jpeg_write_scanlines(&job, &row, 1);
  }
  jpeg_finish_compress(&job);
  jpeg_destroy_compress(&job);
  Bytes file(out, out + size);
  std::free(out);
  return file;
}

// A JPEG file of one flat colour (0xRRGGBB, or a grey level for 1
// component; other counts: one byte a component, from the lowest).
inline Bytes MakeFlatJpeg(int components, int width, int height, uint32_t colour) {
  Bytes pixels(size_t(width) * height * components);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const int channel = int(i % size_t(components));
    pixels[i] = components == 3 ? uint8_t(colour >> (16 - 8 * channel)) : uint8_t(colour >> (8 * channel));
  }
  return MakeJpeg(components, width, height, pixels.data());
}

}  // namespace image_fixtures
