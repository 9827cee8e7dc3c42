// The JPEG reader: grey pictures as 8-bit rows with a grey ramp, colour
// pictures as blue, green, red rows, four components as 32-bit rows, all
// bottom-up and padded; damaged files read nothing and print nothing, the
// decoder's own errors reaching the caller's error object; the content
// test's window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/errors/CXError.h"
#include "images/component/ImageModule.h"
#include "images/image/DibData.h"
#include "images/readers/JpegReader.h"
#include "tests/images/ImageFixtures.h"

namespace {

using namespace image_fixtures;

constexpr int kTolerance = 3;  // flat colours come back within it

struct Read {
  CDibData* dib = CDibData::pCreate();
  CXError error{ImageModuleInfo()};
  ~Read() { dib->Release(); }
  bool Jpeg(const Bytes& b) { return images::bReadJpeg(b.data(), b.size(), *dib, &error); }
  // The bytes of pixel (x, y), y from the top.
  const uint8_t* PixelAt(int x, int y) const {
    const size_t pixelBytes = size_t(dib->nBitsPerPixel()) / 8;
    const size_t rowBytes = (pixelBytes * dib->nWidth() + 3) / 4 * 4;
    return dib->pBits() + size_t(dib->nHeight() - 1 - y) * rowBytes + size_t(x) * pixelBytes;
  }
};

// The offset of the first marker 0xFF `code` after the start marker; 0 none.
size_t MarkerAt(const Bytes& file, uint8_t code) {
  for (size_t i = 2; i + 1 < file.size(); ++i)
    if (file[i] == 0xFF && file[i + 1] == code) return i;
  return 0;
}

void ExpectNear(const uint8_t* pixel, std::initializer_list<int> expected, const std::string& what) {
  size_t i = 0;
  for (int value : expected) EXPECT_NEAR(pixel[i++], value, kTolerance) << what << " byte " << i - 1;
}

TEST(JpegReaderTest, FlatPicturesReadBackInDibOrder) {
  struct Row {
    const char* what;
    int components;
    uint32_t colour;  // 0xRRGGBB, a grey level, or CMYK bytes from the lowest
    int bits;
    std::initializer_list<int> pixel;  // the bytes of every pixel
  };
  const Row rows[] = {
      {"grey", 1, 0x80, 8, {0x80}},
      {"red", 3, 0xFF0000, 24, {0, 0, 0xFF}},
      {"blue", 3, 0x0000FF, 24, {0xFF, 0, 0}},
      {"cmyk", 4, 0x40C02010, 32, {0x10, 0x20, 0xC0, 0x40}},
  };
  for (const Row& row : rows) {
    // Width 5: rows of 5, 15 and 20 bytes, the first two padded.
    Read read;
    ASSERT_TRUE(read.Jpeg(MakeFlatJpeg(row.components, 5, 3, row.colour))) << row.what;
    EXPECT_EQ(read.dib->nWidth(), 5);
    EXPECT_EQ(read.dib->nHeight(), 3);
    EXPECT_EQ(read.dib->nBitsPerPixel(), row.bits) << row.what;
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) ExpectNear(read.PixelAt(x, y), row.pixel, row.what);
    EXPECT_FALSE(read.error.bIsError()) << row.what;
  }
}

TEST(JpegReaderTest, GreyPicturesCarryAGreyRamp) {
  Read read;
  ASSERT_TRUE(read.Jpeg(MakeFlatJpeg(1, 2, 2, 0x10)));
  const platform::gdi::BitmapInfo* info = read.dib->pInfo();
  EXPECT_EQ(info->header.size, 40u);
  EXPECT_EQ(info->header.planes, 1);
  EXPECT_EQ(info->header.compression, 0u);
  EXPECT_EQ(info->header.clrUsed, 0u);
  const auto* table = reinterpret_cast<const uint8_t*>(info) + 40;
  for (int i : {0, 1, 128, 255}) {
    EXPECT_EQ(table[4 * i], i);
    EXPECT_EQ(table[4 * i + 1], i);
    EXPECT_EQ(table[4 * i + 2], i);
    EXPECT_EQ(table[4 * i + 3], 0);
  }
}

TEST(JpegReaderTest, TheTopRowIsTheLastInMemory) {
  // 8 x 16: the upper half red, the lower blue (whole blocks each).
  Bytes pixels(8 * 16 * 3, 0);
  for (size_t i = 0; i < pixels.size(); i += 3) pixels[i + (i < pixels.size() / 2 ? 0 : 2)] = 0xFF;
  Read read;
  ASSERT_TRUE(read.Jpeg(MakeJpeg(3, 8, 16, pixels.data())));
  ExpectNear(read.PixelAt(3, 0), {0, 0, 0xFF}, "top");
  ExpectNear(read.PixelAt(3, 15), {0xFF, 0, 0}, "bottom");
  ExpectNear(read.dib->pBits(), {0xFF, 0, 0}, "first in memory");
}

TEST(JpegReaderTest, DamagedFilesReadNothingAndSayNothing) {
  const Bytes good = MakeFlatJpeg(3, 16, 16, 0x336699);
  ASSERT_GT(good.size(), 200u);
  // The frame header (0xFF 0xC0) and the scan header (0xFF 0xDA).
  const size_t frame = MarkerAt(good, 0xC0), scan = MarkerAt(good, 0xDA);
  ASSERT_TRUE(frame && scan);
  Bytes garbage(good.begin(), good.begin() + 2);
  garbage.insert(garbage.end(), 40, 0x5A);
  Bytes countField = good;
  countField[frame + 9] = 2;  // the frame's component count, its length unchanged
  const struct {
    const char* what;
    Bytes file;
  } rows[] = {
      {"empty", {}},
      {"start marker only", Bytes(good.begin(), good.begin() + 2)},
      {"garbage after the start marker", garbage},
      {"tables and frame, no scan", Bytes(good.begin(), good.begin() + long(scan))},
      {"frame header one byte short", Bytes(good.begin(), good.begin() + long(frame) + 18)},
      {"component count against the frame length", countField},
      {"two components", MakeFlatJpeg(2, 8, 8, 0x4080)},
  };
  for (const auto& row : rows) {
    Read read;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(read.Jpeg(row.file)) << row.what;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << row.what;
    EXPECT_EQ(read.dib->nWidth(), 0) << row.what;
    EXPECT_EQ(read.dib->pInfo(), nullptr) << row.what;
  }
  Read failed;
  EXPECT_FALSE(failed.Jpeg({}));
  EXPECT_EQ(failed.error.nLevel, kErrorLevelError) << "the decoder's error reaches the caller";
}

TEST(JpegReaderTest, PicturesOverThePixelLimitAreRefused) {
  // The frame's height and width patched; the decoder accepts both sides.
  const auto sized = [](int components, uint16_t width, uint16_t height) {
    Bytes file = MakeFlatJpeg(components, 16, 16, 0x80);
    const size_t frame = MarkerAt(file, 0xC0);
    file[frame + 5] = uint8_t(height >> 8);
    file[frame + 6] = uint8_t(height);
    file[frame + 7] = uint8_t(width >> 8);
    file[frame + 8] = uint8_t(width);
    return file;
  };
  const struct {
    const char* what;
    Bytes file;
  } rows[] = {
      {"grey, one row over 256 MiB", sized(1, 16384, 16385)},
      // 65576-byte rows: 4 GiB and 260,704 bytes, a small size in 32 bits.
      {"colour, just past 4 GiB", sized(3, 21858, 65500)},
  };
  for (const auto& row : rows) {
    Read read;
    EXPECT_FALSE(read.Jpeg(row.file)) << row.what;
    EXPECT_EQ(read.dib->pInfo(), nullptr) << row.what;
  }
}

TEST(JpegReaderTest, LongFilesReadAcrossManyReads) {
  // A segment of 9000 bytes after the start marker: the decoder skips it
  // across two reads, and the picture itself comes in the third.
  const Bytes flat = MakeFlatJpeg(3, 16, 16, 0x2080C0);
  constexpr size_t kSegment = 9000;
  Bytes file(flat.begin(), flat.begin() + 2);
  file.insert(file.end(), {0xFF, 0xE5, uint8_t(kSegment >> 8), uint8_t(kSegment & 0xFF)});
  file.resize(file.size() + kSegment - 2, 0xA5);
  file.insert(file.end(), flat.begin() + 2, flat.end());
  Read read;
  ASSERT_TRUE(read.Jpeg(file));
  EXPECT_EQ(read.dib->nWidth(), 16);
  EXPECT_EQ(read.dib->nHeight(), 16);
  for (int y : {0, 15})
    for (int x : {0, 15}) ExpectNear(read.PixelAt(x, y), {0xC0, 0x80, 0x20}, "corner");
}

TEST(JpegReaderTest, AnEndedStreamFinishesThePicture) {
  // Without its end marker (one or both bytes) the picture reads whole;
  // with scan bytes cut it still decodes, the missing part filled in.
  const Bytes good = MakeFlatJpeg(1, 16, 16, 0xC0);
  for (size_t cut : {size_t(1), size_t(2), size_t(8)}) {
    Read read;
    ASSERT_TRUE(read.Jpeg(Bytes(good.begin(), good.end() - long(cut)))) << cut;
    EXPECT_EQ(read.dib->nWidth(), 16);
    EXPECT_EQ(read.dib->nHeight(), 16);
    if (cut <= 2) ExpectNear(read.PixelAt(15, 15), {0xC0}, "last pixel");
  }
}

TEST(JpegReaderTest, ContentTestLooksForTheStartMarkerAtZeroOrTwelve) {
  struct Row {
    const char* what;
    size_t size, at;
    bool expected;
  };
  const Row rows[] = {
      {"at 0", 32, 0, true},     {"at 12", 32, 12, true},      {"at 1", 32, 1, false},
      {"at 29", 32, 29, false},  {"31 bytes", 31, 0, false},   {"none", 32, 40, false},
  };
  for (const Row& row : rows) {
    Bytes b(row.size, 0);
    if (row.at + 1 < b.size()) {
      b[row.at] = 0xFF;
      b[row.at + 1] = 0xD8;
    }
    EXPECT_EQ(images::bLooksLikeJpeg(b.data(), b.size()), row.expected) << row.what;
  }
  // The first marker decides: one at 5 hides the one at 12.
  Bytes hidden(32, 0);
  hidden[5] = hidden[12] = 0xFF;
  hidden[6] = hidden[13] = 0xD8;
  EXPECT_FALSE(images::bLooksLikeJpeg(hidden.data(), hidden.size()));
  // Beyond offset 29 nothing counts: a marker at 30 is not seen.
  Bytes late(40, 0);
  late[30] = 0xFF;
  late[31] = 0xD8;
  EXPECT_FALSE(images::bLooksLikeJpeg(late.data(), late.size()));
}

}  // namespace
