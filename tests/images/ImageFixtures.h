#pragma once
// Small pictures written by the tests: BMP files of every depth in either
// row order, PNG files through libpng's writer, JPEG files through
// libjpeg's compressor and GIF files through a small encoder of their own.
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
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

// A BMP file of `bits` (8 or 4) run-length encoded as `compression` (1
// or 2), over the fixture palette.
inline Bytes MakeRleBmp(int bits, uint32_t compression, int width, int height, const Bytes& codes) {
  Bytes b = MakeBmp(bits, width, height);
  const uint32_t offset = 14 + 40 + (1u << bits) * 4;
  b.resize(offset);
  b.insert(b.end(), codes.begin(), codes.end());
  PutU32(b, 2, uint32_t(b.size()));
  PutU32(b, 30, compression);
  PutU32(b, 34, uint32_t(codes.size()));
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

// The codes of one GIF image, packed least significant bit first into
// sub-blocks, the code size growing as a decoder's does. Each entry of
// `codes` follows the clear code; the data ends with the end code unless
// `withEnd` is false.
inline Bytes GifCodes(uint8_t minimumSize, const std::vector<uint32_t>& codes, bool withEnd = true) {
  const uint32_t clear = 1u << minimumSize;
  uint32_t size = minimumSize + 1, nextFree = clear + 2;
  bool first = true;
  Bytes packed;
  uint32_t bits = 0, count = 0;
  auto put = [&](uint32_t code) {
    bits |= code << count;
    for (count += size; count >= 8; count -= 8, bits >>= 8) packed.push_back(uint8_t(bits));
  };
  auto step = [&](uint32_t code) {
    put(code);
    if (code == clear) {
      size = minimumSize + 1;
      nextFree = clear + 2;
      first = true;
    } else if (!first) {
      if (++nextFree == 1u << size && size < 12) ++size;
    } else {
      first = false;
    }
  };
  step(clear);
  for (uint32_t code : codes) step(code);
  if (withEnd) put(clear + 1);
  if (count > 0) packed.push_back(uint8_t(bits));
  Bytes blocks{minimumSize};
  for (size_t at = 0; at < packed.size(); at += 255) {
    const size_t length = std::min<size_t>(255, packed.size() - at);
    blocks.push_back(uint8_t(length));
    blocks.insert(blocks.end(), packed.begin() + long(at), packed.begin() + long(at + length));
  }
  blocks.push_back(0);
  return blocks;
}

// Pixels as literal codes, cleared before the table fills.
inline std::vector<uint32_t> GifLiterals(uint8_t minimumSize, const Bytes& pixels) {
  std::vector<uint32_t> codes;
  const uint32_t clear = 1u << minimumSize;
  uint32_t entries = 0;
  for (uint8_t pixel : pixels) {
    if (entries == 4096 - clear - 2) {
      codes.push_back(clear);
      entries = 0;
    }
    if (!codes.empty() && codes.back() != clear) ++entries;
    codes.push_back(pixel);
  }
  return codes;
}

// A GIF file built block by block; colours are 0xRRGGBB, tables of 2 to 256
// entries (a power of 2).
class GifFile {
 public:
  GifFile(uint16_t width, uint16_t height, const std::vector<uint32_t>& global, uint8_t background = 0) {
    Append("GIF89a");
    Word(width);
    Word(height);
    m_bytes.push_back(global.empty() ? 0 : uint8_t(0x80 | nSizeField(global)));
    m_bytes.push_back(background);
    m_bytes.push_back(0);
    Table(global);
  }
  // A graphic control extension: disposal 0-3, delay in hundredths.
  GifFile& Control(uint8_t disposal, bool transparent, uint8_t index = 0, uint16_t delay = 0) {
    m_bytes.insert(m_bytes.end(), {0x21, 0xF9, 4, uint8_t(disposal << 2 | (transparent ? 1 : 0))});
    Word(delay);
    m_bytes.insert(m_bytes.end(), {index, 0});
    return *this;
  }
  GifFile& Looping() {
    m_bytes.insert(m_bytes.end(), {0x21, 0xFF, 11});
    Append("NETSCAPE2.0");
    m_bytes.insert(m_bytes.end(), {3, 1, 0, 0, 0});
    return *this;
  }
  // An image of `pixels` (rows top first) at (left, top); interlaced
  // images are stored pass after pass.
  GifFile& Image(uint16_t left, uint16_t top, uint16_t width, uint16_t height, const Bytes& pixels,
                 const std::vector<uint32_t>& local = {}, bool interlaced = false) {
    m_bytes.push_back(0x2C);
    for (uint16_t v : {left, top, width, height}) Word(v);
    m_bytes.push_back(uint8_t((local.empty() ? 0 : 0x80 | nSizeField(local)) | (interlaced ? 0x40 : 0)));
    Table(local);
    Bytes stored;
    if (interlaced) {
      for (auto [first, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
        for (int y = first; y < height; y += step)
          stored.insert(stored.end(), pixels.begin() + y * width, pixels.begin() + (y + 1) * width);
    } else {
      stored = pixels;
    }
    return Data(GifCodes(8, GifLiterals(8, stored)));
  }
  // Raw bytes: image data or damage.
  GifFile& Data(const Bytes& bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
  }
  Bytes End() const {
    Bytes file = m_bytes;
    file.push_back(0x3B);
    return file;
  }

 private:
  static uint8_t nSizeField(const std::vector<uint32_t>& table) {
    uint8_t field = 0;
    while ((2u << field) < table.size()) ++field;
    return field;
  }
  void Word(uint16_t v) {
    m_bytes.push_back(uint8_t(v));
    m_bytes.push_back(uint8_t(v >> 8));
  }
  void Append(const char* text) {
    while (*text) m_bytes.push_back(uint8_t(*text++));
  }
  void Table(const std::vector<uint32_t>& table) {
    if (table.empty()) return;
    for (uint32_t i = 0; i < (2u << nSizeField(table)); ++i) {
      const uint32_t colour = i < table.size() ? table[i] : 0;
      m_bytes.insert(m_bytes.end(), {uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)});
    }
  }

  Bytes m_bytes;
};

// The transparency mask of every fixture icon entry: 1 (transparent) on
// every third diagonal.
inline bool IconMaskBit(int x, int y) { return (x + y) % 3 == 0; }

// An icon entry: the fixture picture as a packed DIB whose header counts
// the mask in its height, followed by the mask rows (bottom-up).
inline Bytes MakeIconDib(int bits, int width, int height) {
  const Bytes bmp = MakeBmp(bits, width, height);
  Bytes dib(bmp.begin() + 14, bmp.end());
  PutU32(dib, 8, uint32_t(2 * height));
  const size_t maskRow = (size_t(width) + 31) / 32 * 4;
  Bytes mask(maskRow * size_t(height), 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (IconMaskBit(x, y)) mask[size_t(height - 1 - y) * maskRow + size_t(x) / 8] |= uint8_t(0x80 >> x % 8);
  dib.insert(dib.end(), mask.begin(), mask.end());
  return dib;
}

// An icon file holding the entries in order (DIB or PNG bytes).
inline Bytes MakeIcon(const std::vector<Bytes>& entries) {
  Bytes b(6 + 16 * entries.size(), 0);
  PutU16(b, 2, 1);
  PutU16(b, 4, uint32_t(entries.size()));
  for (size_t i = 0; i < entries.size(); ++i) {
    const size_t record = 6 + 16 * i;
    PutU16(b, record + 4, 1);
    PutU32(b, record + 8, uint32_t(entries[i].size()));
    PutU32(b, record + 12, uint32_t(b.size()));
    b.insert(b.end(), entries[i].begin(), entries[i].end());
  }
  return b;
}

}  // namespace image_fixtures
