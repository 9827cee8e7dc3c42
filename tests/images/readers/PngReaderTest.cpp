// The PNG reader: grey and palette files read as 24-bit bottom-up rows,
// files with transparency as 32-bit rows with premultiplied alpha, and
// damaged files that read nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "images/image/DibData.h"
#include "images/readers/PngReader.h"
#include "tests/images/ImageFixtures.h"

namespace {

using namespace image_fixtures;

// Alpha, red, green, blue of pixel (x, y), y from the top; 24-bit pixels
// are opaque.
uint32_t PixelAt(const CDibData& dib, int x, int y) {
  const size_t pixelBytes = size_t(dib.nBitsPerPixel()) / 8;
  const size_t rowBytes = (pixelBytes * dib.nWidth() + 3) / 4 * 4;
  const uint8_t* p = dib.pBits() + size_t(dib.nHeight() - 1 - y) * rowBytes + size_t(x) * pixelBytes;
  const uint32_t alpha = pixelBytes == 4 ? p[3] : 0xFF;
  return alpha << 24 | uint32_t(p[2]) << 16 | p[1] << 8 | p[0];
}

struct Read {
  CDibData* dib = CDibData::pCreate();
  bool alpha = false;
  ~Read() { dib->Release(); }
  bool Png(const Bytes& b) { return images::bReadPng(b.data(), b.size(), *dib, &alpha); }
};

TEST(PngReaderTest, GreyPaletteAndRgbaReadAsPremultipliedRows) {
  const uint8_t grey[] = {0x00, 0x80, 0xFF, 0x40};  // 2 x 2
  const uint8_t indexes[] = {0, 1, 1, 0};
  const uint8_t map[] = {0xFF, 0, 0, 0, 0, 0xFF};  // red, blue
  const uint8_t mapWithAlpha[] = {0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0x80};  // red, half-transparent blue
  const uint8_t rgba[] = {0xFF, 0, 0, 0xFF, 0, 0xFF, 0, 0x80, 0, 0, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  // Premultiplying truncates: 1 * 128 / 255 is 0, 30 * 200 / 255 is 23.
  const uint8_t truncated[] = {200, 100, 50, 128, 1, 1, 1, 128, 10, 20, 30, 200, 0, 0, 0, 0};
  struct Row {
    const char* what;
    Bytes file;
    bool alpha;
    uint32_t topLeft, topRight, bottomLeft;
  };
  const Row rows[] = {
      {"grey", MakePng(PNG_FORMAT_GRAY, 2, 2, grey), false, 0xFF000000, 0xFF808080, 0xFFFFFFFF},
      {"palette", MakePng(PNG_FORMAT_RGB_COLORMAP, 2, 2, indexes, map, 2), false, 0xFFFF0000, 0xFF0000FF,
       0xFF0000FF},
      // Half-transparent green becomes 0x80 green; fully transparent blue becomes 0.
      {"rgba", MakePng(PNG_FORMAT_RGBA, 2, 2, rgba), true, 0xFFFF0000, 0x80008000, 0x00000000},
      {"palette with transparency", MakePng(PNG_FORMAT_RGBA_COLORMAP, 2, 2, indexes, mapWithAlpha, 2), true,
       0xFFFF0000, 0x80000080, 0x80000080},
      {"rgba truncated", MakePng(PNG_FORMAT_RGBA, 2, 2, truncated), true, 0x80643219, 0x80000000, 0xC8070F17},
  };
  for (const Row& row : rows) {
    ASSERT_FALSE(row.file.empty()) << row.what;
    Read read;
    ASSERT_TRUE(read.Png(row.file)) << row.what;
    EXPECT_EQ(read.alpha, row.alpha) << row.what;
    EXPECT_EQ(read.dib->nWidth(), 2);
    EXPECT_EQ(read.dib->nHeight(), 2);
    EXPECT_EQ(read.dib->nBitsPerPixel(), row.alpha ? 32 : 24) << row.what;
    EXPECT_EQ(PixelAt(*read.dib, 0, 0), row.topLeft) << row.what;
    EXPECT_EQ(PixelAt(*read.dib, 1, 0), row.topRight) << row.what;
    EXPECT_EQ(PixelAt(*read.dib, 0, 1), row.bottomLeft) << row.what;
  }
}

// The file with a chunk of `type` and `body` put before its image data.
Bytes WithChunkBeforeImageData(const Bytes& file, const char* type, const Bytes& body) {
  size_t at = 8;
  while (at + 8 <= file.size() && std::memcmp(file.data() + at + 4, "IDAT", 4) != 0)
    at += 12 + (uint32_t(file[at]) << 24 | uint32_t(file[at + 1]) << 16 | uint32_t(file[at + 2]) << 8 | file[at + 3]);
  Bytes chunk(4, 0);
  chunk.insert(chunk.end(), type, type + 4);
  chunk.insert(chunk.end(), body.begin(), body.end());
  for (int i = 0; i < 4; ++i) chunk[size_t(i)] = uint8_t(body.size() >> (24 - 8 * i));
  uint32_t crc = 0xFFFFFFFF;
  for (size_t i = 4; i < chunk.size(); ++i) {
    crc ^= chunk[i];
    for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? 0xEDB88320 ^ (crc >> 1) : crc >> 1;
  }
  crc = ~crc;
  for (int i = 0; i < 4; ++i) chunk.push_back(uint8_t(crc >> (24 - 8 * i)));
  Bytes out(file.begin(), file.begin() + std::ptrdiff_t(at));
  out.insert(out.end(), chunk.begin(), chunk.end());
  out.insert(out.end(), file.begin() + std::ptrdiff_t(at), file.end());
  return out;
}

// A declared background takes the transparency: the picture is composed
// onto it and reads as 24 bits; a background chunk that cannot be made
// sense of leaves the transparency.
TEST(PngReaderTest, TransparencyOverADeclaredBackgroundIsComposedOntoIt) {
  const uint8_t rgba[] = {0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0};  // opaque red, transparent blue
  const uint8_t greyAlpha[] = {0x40, 0xFF, 0, 0};
  const uint8_t indexes[] = {0, 1};
  const uint8_t map[] = {0xFF, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};  // red, transparent, white
  const Bytes colour = MakePng(PNG_FORMAT_RGBA, 2, 1, rgba);
  const Bytes grey = MakePng(PNG_FORMAT_GA, 2, 1, greyAlpha);
  const Bytes palette = MakePng(PNG_FORMAT_RGBA_COLORMAP, 2, 1, indexes, map, 3);
  struct Row {
    const char* what;
    Bytes file;
    bool alpha;
    uint32_t left, right;
  };
  const Row rows[] = {
      {"green behind colours", WithChunkBeforeImageData(colour, "bKGD", {0, 0, 0, 0xFF, 0, 0}), false, 0xFFFF0000,
       0xFF00FF00},
      {"grey behind grey", WithChunkBeforeImageData(grey, "bKGD", {0, 0x80}), false, 0xFF404040, 0xFF808080},
      {"palette entry 2 behind a palette", WithChunkBeforeImageData(palette, "bKGD", {2}), false, 0xFFFF0000,
       0xFFFFFFFF},
      {"colour background one byte short", WithChunkBeforeImageData(colour, "bKGD", {0, 0, 0, 0xFF, 0}), true,
       0xFFFF0000, 0},
      {"palette entry past the palette", WithChunkBeforeImageData(palette, "bKGD", {3}), true, 0xFFFF0000, 0},
      {"no background", colour, true, 0xFFFF0000, 0},
  };
  for (const Row& row : rows) {
    Read read;
    ASSERT_TRUE(read.Png(row.file)) << row.what;
    EXPECT_EQ(read.alpha, row.alpha) << row.what;
    EXPECT_EQ(read.dib->nBitsPerPixel(), row.alpha ? 32 : 24) << row.what;
    EXPECT_EQ(PixelAt(*read.dib, 0, 0), row.left) << row.what;
    EXPECT_EQ(PixelAt(*read.dib, 1, 0), row.right) << row.what;
  }
}

TEST(PngReaderTest, DamagedFilesReadNothing) {
  const uint8_t grey[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  const Bytes good = MakePng(PNG_FORMAT_GRAY, 4, 4, grey);
  ASSERT_FALSE(good.empty());
  struct Row {
    const char* what;
    size_t size;
    size_t at;  // byte changed (0: none)
    uint8_t value;
  };
  const Row rows[] = {
      {"signature one byte short", 7, 0, 0},
      {"header chunk one byte short", 8 + 8 + 13 + 3, 0, 0},
      {"image data one byte short", good.size() - 12 - 1, 0, 0},
      {"no end chunk", good.size() - 12, 0, 0},
      {"damaged signature", good.size(), 1, 'Q'},
      {"zero width", good.size(), 16 + 3, 0},
      {"header checksum wrong", good.size(), 29, 0x55},
  };
  for (const Row& row : rows) {
    Bytes b(good.begin(), good.begin() + std::ptrdiff_t(row.size));
    if (row.at) b[row.at] = row.value;
    Read read;
    if (std::string(row.what) == "no end chunk") {
      // The pixels are all there: libpng may accept a missing end chunk,
      // but never with other pixels than the file's.
      if (read.Png(b)) {
        EXPECT_EQ(PixelAt(*read.dib, 0, 0), 0xFF010101u);
      }
      continue;
    }
    EXPECT_FALSE(read.Png(b)) << row.what;
  }
  Read whole;
  EXPECT_TRUE(whole.Png(good));
}

}  // namespace
