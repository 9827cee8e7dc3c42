// The BMP reader: every depth in both row orders read back pixel by pixel,
// the core header, a file found after leading bytes, recognition, and a
// table of damaged files that read nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "images/image/DibData.h"
#include "images/readers/BmpReader.h"
#include "tests/images/ImageFixtures.h"

namespace {

using namespace image_fixtures;

// The colour (0x00RRGGBB) of pixel (x, y), y from the top.
uint32_t PixelAt(const CDibData& dib, int x, int y) {
  const auto& header = dib.pInfo()->header;
  const int bits = header.bitCount;
  const size_t rowBytes = ((size_t(bits) * dib.nWidth() + 31) / 32) * 4;
  const uint8_t* row = dib.pBits() + size_t(dib.nHeight() - 1 - y) * rowBytes;
  uint32_t index = 0;
  if (bits == 1) index = (row[x / 8] >> (7 - x % 8)) & 1;
  if (bits == 4) index = (row[x / 2] >> (x % 2 ? 0 : 4)) & 15;
  if (bits == 8) index = row[x];
  const uint8_t* p = bits <= 8 ? reinterpret_cast<const uint8_t*>(&dib.pInfo()->colours[index])
                               : row + size_t(x) * (bits / 8);
  return uint32_t(p[2]) << 16 | p[1] << 8 | p[0];
}

struct Read {
  CDibData* dib = CDibData::pCreate();
  ~Read() { dib->Release(); }
  bool File(const Bytes& b) { return images::bReadBmpFile(b.data(), b.size(), *dib); }
};

TEST(BmpReaderTest, EveryDepthInBothRowOrdersReadsBackItsPixels) {
  for (int bits : {1, 4, 8, 24, 32}) {
    for (bool topDown : {false, true}) {
      Read read;
      ASSERT_TRUE(read.File(MakeBmp(bits, 5, 3, topDown))) << bits << " top-down " << topDown;
      EXPECT_EQ(read.dib->nWidth(), 5);
      EXPECT_EQ(read.dib->nHeight(), 3);
      EXPECT_EQ(read.dib->pInfo()->header.height, 3) << "stored bottom-up";
      EXPECT_EQ(read.dib->nBitsPerPixel(), bits);
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
          EXPECT_EQ(PixelAt(*read.dib, x, y), FixtureColour(x, y, bits)) << bits << " at " << x << "," << y;
    }
  }
}

TEST(BmpReaderTest, ShortColourTableIsFilledWithZeroEntries) {
  Bytes b = MakeBmp(8, 2, 1);
  PutU32(b, 46, 2);  // two colours used; the pixels follow them
  b.erase(b.begin() + 54 + 8, b.begin() + 54 + 1024);
  PutU32(b, 10, 54 + 8);
  Read read;
  ASSERT_TRUE(read.File(b));
  EXPECT_EQ(PixelAt(*read.dib, 1, 0), kPalette[1]);
  const auto* table = reinterpret_cast<const uint32_t*>(read.dib->pInfo()->colours);
  EXPECT_EQ(table[2], 0u);
  EXPECT_EQ(table[255], 0u);
}

// A pixel offset inside the table: the entries before it are taken, the
// others are 0, and the rows start at the offset.
TEST(BmpReaderTest, TheTableEndsAtThePixelOffset) {
  Bytes b = MakeBmp(8, 4, 4);
  const size_t kept = 14 + 40 + 4 * 4;
  b.erase(b.begin() + std::ptrdiff_t(kept), b.begin() + 14 + 40 + 1024);
  PutU32(b, 10, uint32_t(kept));
  PutU32(b, 2, uint32_t(b.size()));
  Read read;
  ASSERT_TRUE(read.File(b));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelAt(*read.dib, x, y), FixtureColour(x, y, 8)) << x << ", " << y;
  const auto* table = reinterpret_cast<const uint32_t*>(read.dib->pInfo()->colours);
  EXPECT_EQ(table[3], kPalette[3]);
  EXPECT_EQ(table[4], 0u);
  PutU32(b, 10, 14 + 39);
  EXPECT_FALSE(read.File(b)) << "an offset inside the header";
}

TEST(BmpReaderTest, CoreHeaderWithEightBitsGetsFourByteTable) {
  // 12-byte header, 256 three-byte entries, one row of 2 pixels (index 1, 3).
  Bytes b(14 + 12 + 768 + 4, 0);
  b[0] = 'B';
  b[1] = 'M';
  PutU32(b, 10, 14 + 12 + 768);
  PutU32(b, 14, 12);
  PutU16(b, 18, 2);
  PutU16(b, 20, 1);
  PutU16(b, 22, 1);
  PutU16(b, 24, 8);
  b[26 + 3 * 1 + 2] = 0xFF;  // entry 1: red
  b[26 + 3 * 3 + 0] = 0xFF;  // entry 3: blue
  b[26 + 768] = 1;
  b[26 + 769] = 3;
  Read read;
  ASSERT_TRUE(read.File(b));
  EXPECT_EQ(read.dib->pInfo()->header.size, 40u);
  EXPECT_EQ(PixelAt(*read.dib, 0, 0), 0xFF0000u);
  EXPECT_EQ(PixelAt(*read.dib, 1, 0), 0x0000FFu);
}

TEST(BmpReaderTest, LongHeadersCarryTheirColourMasks) {
  // A 124-byte header with bit fields: the masks are its bytes 40 to 51.
  auto make = [](uint32_t redMask) {
    Bytes b = MakeBmp(32, 2, 2);
    b.insert(b.begin() + 54, 84, 0);
    PutU32(b, 10, 14 + 124);
    PutU32(b, 14, 124);
    PutU32(b, 30, 3);
    PutU32(b, 54, redMask);
    PutU32(b, 58, 0xFF00);
    PutU32(b, 62, 0xFF);
    return b;
  };
  Read standard;
  ASSERT_TRUE(standard.File(make(0xFF0000)));
  EXPECT_EQ(standard.dib->pInfo()->header.size, 40u);
  EXPECT_EQ(PixelAt(*standard.dib, 1, 0), FixtureColour(1, 0, 32));
  EXPECT_EQ(PixelAt(*standard.dib, 0, 1), FixtureColour(0, 1, 32));
  Read other;
  EXPECT_FALSE(other.File(make(0xFF000000))) << "masks other than the standard ones";
}

TEST(BmpReaderTest, FileAfterLeadingBytesIsFoundAndPackedDibReads) {
  Bytes b(100, 'x');
  const Bytes bmp = MakeBmp(24, 2, 2);
  b.insert(b.end(), bmp.begin(), bmp.end());
  Read read;
  ASSERT_TRUE(read.File(b));
  EXPECT_EQ(PixelAt(*read.dib, 1, 1), FixtureColour(1, 1, 24));
  EXPECT_TRUE(images::bLooksLikeBmp(b.data(), b.size()));

  const Bytes packed(bmp.begin() + 14, bmp.end());
  Read dib;
  ASSERT_TRUE(images::bReadPackedDib(packed.data(), packed.size(), *dib.dib));
  EXPECT_EQ(PixelAt(*dib.dib, 0, 1), FixtureColour(0, 1, 24));
}

TEST(BmpReaderTest, RecognitionNeedsAKnownHeaderSizeAfterTheFirstSignature) {
  struct Row {
    uint32_t headerSize;
    bool recognised;
  };
  for (const Row row : {Row{12, true}, Row{36, true}, Row{40, true}, Row{108, true}, Row{124, true}, Row{41, false},
                        Row{0, false}}) {
    Bytes b = MakeBmp(24, 1, 1);
    PutU32(b, 14, row.headerSize);
    EXPECT_EQ(images::bLooksLikeBmp(b.data(), b.size()), row.recognised) << row.headerSize;
  }
  const Bytes b = MakeBmp(24, 1, 1);
  EXPECT_FALSE(images::bLooksLikeBmp(b.data(), 17)) << "header size word one byte short";
  EXPECT_TRUE(images::bLooksLikeBmp(b.data(), 18));
}

TEST(BmpReaderTest, DamagedFilesReadNothing) {
  const Bytes good = MakeBmp(8, 4, 4);
  struct Row {
    const char* what;
    size_t size;  // bytes kept
    size_t at;    // field changed (0: none)
    uint32_t value;
    bool wide;  // 32-bit field, else 16-bit
  };
  const Row rows[] = {
      {"file header one byte short", 13, 0, 0, true},
      {"info header one byte short", 14 + 39, 0, 0, true},
      {"colour table one byte short", 14 + 40 + 1023, 0, 0, true},
      {"pixels one byte short", good.size() - 1, 0, 0, true},
      {"pixel offset past the end", good.size(), 10, 0x7FFFFFFF, true},
      {"pixel offset inside the file header", good.size(), 10, 13, true},
      {"unknown header size", good.size(), 14, 64, true},
      {"pixel offset inside the info header", good.size(), 10, 14 + 39, true},
      {"two planes", good.size(), 26, 2, false},
      {"three bits per pixel", good.size(), 28, 3, false},
      {"zero width", good.size(), 18, 0, true},
      {"negative width", good.size(), 18, 0xFFFFFFFF, true},
      {"zero height", good.size(), 22, 0, true},
      {"a compression the reader lacks", good.size(), 30, 4, true},
      {"run-length 4 on 8-bit rows", good.size(), 30, 2, true},
      {"huge width times height", good.size(), 18, 0x10000, true},
  };
  for (const Row& row : rows) {
    Bytes b(good.begin(), good.begin() + std::ptrdiff_t(row.size));
    if (row.at && row.wide) PutU32(b, row.at, row.value);
    if (row.at && !row.wide) PutU16(b, row.at, row.value);
    if (std::string(row.what) == "huge width times height") PutU32(b, 22, 0x10000);
    Read read;
    EXPECT_FALSE(read.File(b)) << row.what;
    Read packed;
    // A packed DIB has no file header: only its own fields can be damaged.
    if (b.size() >= 14 && (row.at == 0 || row.at >= 14)) {
      EXPECT_FALSE(images::bReadPackedDib(b.data() + 14, b.size() - 14, *packed.dib)) << row.what;
    }
  }
  Read whole;
  EXPECT_TRUE(whole.File(good)) << "the undamaged file reads";
}

}  // namespace

namespace {

// The fixture palette index of every pixel, top row first.
std::vector<uint32_t> Indexes(const CDibData& dib) {
  std::vector<uint32_t> out;
  for (int y = 0; y < dib.nHeight(); ++y)
    for (int x = 0; x < dib.nWidth(); ++x) {
      const uint32_t colour = PixelAt(dib, x, y);
      out.push_back(uint32_t(std::find(std::begin(kPalette), std::end(kPalette), colour) - std::begin(kPalette)));
    }
  return out;
}

TEST(BmpReaderTest, RunLengthPicturesDecodeRunsLiteralsMovesAndRowEnds) {
  struct Row {
    const char* what;
    int bits;
    uint32_t compression;
    Bytes codes;
    std::vector<uint32_t> pixels;  // 4 x 2, top row first
  } const rows[] = {
      // Bottom row: a run of 3 ones, end of row; top row: literal 2 3 1 (padded), end of picture.
      {"rle8", 8, 1, {3, 1, 0, 0, 0, 3, 2, 3, 1, 0, 0, 1}, {2, 3, 1, 0, 1, 1, 1, 0}},
      // A move right by 2 and up by 1, then a run of 2 twos.
      {"rle8 move", 8, 1, {0, 2, 2, 1, 2, 2, 0, 1}, {0, 0, 2, 2, 0, 0, 0, 0}},
      // RLE4: a run of 4 alternating nibbles 1 and 2; then a literal 3 2 1 on the top row.
      {"rle4", 4, 2, {4, 0x12, 0, 0, 0, 3, 0x32, 0x10, 0, 1}, {3, 2, 1, 0, 1, 2, 1, 2}},
      // Data that ends without an end of picture keeps what it decoded.
      {"rle8 cut", 8, 1, {2, 3}, {0, 0, 0, 0, 3, 3, 0, 0}},
  };
  for (const Row& row : rows) {
    Read read;
    ASSERT_TRUE(read.File(MakeRleBmp(row.bits, row.compression, 4, 2, row.codes))) << row.what;
    EXPECT_EQ(read.dib->pInfo()->header.compression, 0u) << row.what;
    EXPECT_EQ(Indexes(*read.dib), row.pixels) << row.what;
  }
}

TEST(BmpReaderTest, RunLengthPicturesThatWriteOutsideTheirRowsFail) {
  struct Row {
    const char* what;
    int bits;
    uint32_t compression;
    Bytes codes;
  } const rows[] = {
      {"move past the last row", 8, 1, {0, 2, 0, 2, 1, 1}},
      {"end of row past the last row", 8, 1, {0, 0, 0, 0, 1, 1}},
      {"run past the row bytes", 8, 1, {5, 1}},
      {"rle4 run past the width", 4, 2, {5, 0x11}},
      {"literal past the row", 8, 1, {0, 5, 1, 1, 1, 1, 1, 0}},
  };
  for (const Row& row : rows) {
    Read read;
    EXPECT_FALSE(read.File(MakeRleBmp(row.bits, row.compression, 4, 2, row.codes))) << row.what;
  }
}

}  // namespace
