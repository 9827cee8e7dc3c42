// The GIF reader: frames composed one under the other, their animation
// values kept by the image, and damaged files that read nothing.
#include <gtest/gtest.h>

#include "images/image/DibData.h"
#include "images/image/ImageKinds.h"
#include "images/readers/GifReader.h"
#include "tests/images/ImageFixtures.h"

namespace {

using namespace image_fixtures;

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;
const std::vector<uint32_t> kColours = {0x000000, kRed, kGreen, kBlue};

struct Read {
  CDibData* dib = CDibData::pCreate();
  images::GifPicture picture;
  ~Read() { dib->Release(); }
  bool Gif(const Bytes& b) { return images::bReadGif(b.data(), b.size(), *dib, picture); }
  int Bits() const { return dib->nBitsPerPixel(); }
  // 0xRRGGBB of pixel (x, y), y from the top of the whole picture.
  uint32_t ColourAt(int x, int y) const {
    const int bits = Bits();
    const size_t rowBytes = (size_t(bits) * dib->nWidth() + 31) / 32 * 4;
    const uint8_t* p = dib->pBits() + size_t(dib->nHeight() - 1 - y) * rowBytes + size_t(x) * (bits / 8);
    if (bits == 24) return uint32_t(p[2]) << 16 | p[1] << 8 | p[0];
    const platform::gdi::RgbQuad c = dib->pInfo()->colours[*p];
    return uint32_t(c.red) << 16 | c.green << 8 | c.blue;
  }
};

struct Image {
  CGifImage* image = CGifImage::pCreate();
  ~Image() { EXPECT_EQ(image->Release(), 0); }
  bool Read(const Bytes& b) { return image->bRead(b.data(), b.size(), 4, nullptr); }
};

Bytes Flat(int count, uint8_t index) { return Bytes(size_t(count), index); }

TEST(GifReaderTest, ASingleFrameKeepsAOneCellGridAndTheAnimationDefaults) {
  const Bytes pixels = {1, 2, 3, 0};  // 2 x 2
  Read read;
  ASSERT_TRUE(read.Gif(GifFile(2, 2, kColours).Image(0, 0, 2, 2, pixels).End()));
  EXPECT_EQ(read.Bits(), 8);
  EXPECT_EQ(read.ColourAt(0, 0), kRed);
  EXPECT_EQ(read.ColourAt(1, 0), kGreen);
  EXPECT_EQ(read.ColourAt(0, 1), kBlue);
  EXPECT_EQ(read.ColourAt(1, 1), 0u);

  Image gif;
  ASSERT_TRUE(gif.Read(GifFile(2, 2, kColours).Image(0, 0, 2, 2, pixels).End()));
  EXPECT_EQ(gif.image->nKind(), kKindGif);
  EXPECT_EQ(gif.image->nGridColumns(), 1);
  EXPECT_EQ(gif.image->nGridRows(), 1);
  EXPECT_EQ(gif.image->nCellHeight(), 2);
  EXPECT_EQ(gif.image->AnimationState().nFrameCount(), 1);
  EXPECT_EQ(gif.image->AnimationState().nDelay(), 300);
  EXPECT_TRUE(gif.image->AnimationState().bLooping());
  EXPECT_TRUE(gif.image->AnimationState().Frames().empty());
  EXPECT_TRUE(gif.image->bTransparentColourFlag()) << "a GIF image starts with it set";
  EXPECT_EQ(gif.image->nOwnTransparencyMode(), 1);
}

// Three 10 x 10 frames of red, green and blue: a 10 x 30 picture, frame 2
// the bottom band, with their delays and the looping flag.
TEST(GifReaderTest, FramesStandOneUnderTheOtherWithTheirDelays) {
  for (const bool looping : {false, true}) {
    GifFile file(10, 10, kColours);
    if (looping) file.Looping();
    for (uint8_t frame = 0; frame < 3; ++frame)
      file.Control(0, false, 0, uint16_t(5 * (frame + 1))).Image(0, 0, 10, 10, Flat(100, uint8_t(frame + 1)));
    Read read;
    ASSERT_TRUE(read.Gif(file.End()));
    EXPECT_EQ(read.dib->nWidth(), 10);
    EXPECT_EQ(read.dib->nHeight(), 30);
    EXPECT_EQ(read.ColourAt(0, 0), kRed);
    EXPECT_EQ(read.ColourAt(9, 9), kRed);
    EXPECT_EQ(read.ColourAt(0, 10), kGreen);
    EXPECT_EQ(read.ColourAt(9, 20), kBlue);
    EXPECT_EQ(read.ColourAt(9, 29), kBlue);

    Image gif;
    ASSERT_TRUE(gif.Read(file.End()));
    int32_t size[2] = {};
    gif.image->GetSize(size);
    EXPECT_EQ(size[1], 30);
    EXPECT_EQ(gif.image->nGridColumns(), 1);
    EXPECT_EQ(gif.image->nGridRows(), 3);
    EXPECT_EQ(gif.image->nCellWidth(), 10);
    EXPECT_EQ(gif.image->nCellHeight(), 10);
    const CImageAnimation& animation = gif.image->AnimationState();
    EXPECT_EQ(animation.nFrameCount(), 3);
    EXPECT_EQ(animation.nCurrentFrame(), 1);
    EXPECT_EQ(animation.nDelay(), 100);
    EXPECT_EQ(animation.bLooping(), looping);
    ASSERT_EQ(animation.Frames().size(), 3u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(animation.Frames()[i].delay, 50 * (i + 1)) << i;
      EXPECT_EQ(animation.Frames()[i].transparencyMode, 1) << i;
    }
  }
}

// A 4 x 4 screen: frame 0 fills it with red; frame 1 covers its top-left
// 2 x 2 with green, its left column transparent (index 0).
TEST(GifReaderTest, DisposalDecidesWhatTheNextFrameStartsFrom) {
  const Bytes frame1 = {0, 2, 0, 2};
  const struct {
    uint8_t disposal;
    uint32_t under;  // the colour outside frame 1 and under its transparent pixels
  } rows[] = {{0, kRed}, {1, kRed}, {2, kBlue}, {3, kBlue}};
  for (const auto& row : rows) {
    // The background index 3 (blue) is the fill index: frame 0 declares no transparency.
    const Bytes file = GifFile(4, 4, kColours, 3)
                           .Control(row.disposal, false)
                           .Image(0, 0, 4, 4, Flat(16, 1))
                           .Control(0, true, 0)
                           .Image(0, 0, 2, 2, frame1)
                           .End();
    Read read;
    ASSERT_TRUE(read.Gif(file)) << int(row.disposal);
    EXPECT_EQ(read.ColourAt(0, 4), row.under) << int(row.disposal);  // transparent pixel
    EXPECT_EQ(read.ColourAt(1, 5), kGreen) << int(row.disposal);
    EXPECT_EQ(read.ColourAt(3, 7), row.under) << int(row.disposal);
    EXPECT_EQ(read.ColourAt(3, 3), kRed) << "frame 0 stays as it was";
    ASSERT_EQ(read.picture.frames.size(), 2u);
    EXPECT_EQ(read.picture.frames[1].transparencyMode, 4);
    EXPECT_EQ(read.picture.frames[1].transparentColour, 0u);
  }
}

TEST(GifReaderTest, AFirstFrameWithTransparencyFillsWithItsTransparentIndex) {
  // Background 1 (red); frame 0 covers only (0, 0) and makes index 2 transparent.
  Image gif;
  ASSERT_TRUE(gif.Read(GifFile(2, 1, {0x000000, kRed, 0x102030, kBlue}, 1)
                           .Control(0, true, 2)
                           .Image(0, 0, 1, 1, {3})
                           .End()));
  EXPECT_EQ(gif.image->nOwnTransparencyMode(), 4);
  EXPECT_EQ(gif.image->nOwnTransparentColour(), 0x302010u) << "the colour as the device takes it";
  EXPECT_TRUE(gif.image->bTransparentColourFlag());
}

// When another colour of the table equals the transparent fill colour, the
// fill entry gets the first colour that keeps 10 steps from every other.
TEST(GifReaderTest, ATransparentFillColourIsMadeDistinct) {
  Read read;
  ASSERT_TRUE(read.Gif(
      GifFile(2, 1, {0x000000, kWhite, 0x000000, kRed}, 1).Control(0, true, 0).Image(0, 0, 2, 1, {0, 2}).End()));
  EXPECT_EQ(read.ColourAt(0, 0), 0x00000Au) << "blue 10 is the first far enough from black";
  EXPECT_EQ(read.ColourAt(1, 0), 0x000000u);
  EXPECT_EQ(read.picture.transparentColour, std::optional<uint32_t>(0x0A0000));
}

TEST(GifReaderTest, ALocalTableOtherThanTheGlobalOneGivesBlueGreenRedRows) {
  const std::vector<uint32_t> local = {kWhite, kBlue};
  const struct {
    const char* what;
    std::vector<uint32_t> local;
    int bits;
    uint32_t second;
  } rows[] = {
      {"same table", kColours, 8, kRed},
      {"other colours", {kWhite, kBlue, kGreen, kRed}, 24, kBlue},
      {"other size", {0x000000, kRed}, 24, kRed},
  };
  for (const auto& row : rows) {
    Read read;
    ASSERT_TRUE(read.Gif(GifFile(2, 2, kColours)
                             .Image(0, 0, 2, 2, {1, 1, 1, 1})
                             .Image(0, 0, 2, 1, {0, 1}, row.local)
                             .End()))
        << row.what;
    EXPECT_EQ(read.Bits(), row.bits) << row.what;
    EXPECT_EQ(read.ColourAt(0, 0), kRed) << "the first frame through the global table: " << row.what;
    EXPECT_EQ(read.ColourAt(1, 2), row.second) << row.what;
    EXPECT_EQ(read.ColourAt(1, 3), kRed) << "copied from frame 0: " << row.what;
  }
}

// Without a global table: a frame with no table of its own reads black,
// one with a local table its colours, and no index reaches past a table.
TEST(GifReaderTest, WithoutAGlobalTableFramesUseTheirOwnOrBlack) {
  Read bare;
  ASSERT_TRUE(bare.Gif(GifFile(2, 1, {}).Image(0, 0, 2, 1, {0, 255}).End()));
  EXPECT_EQ(bare.ColourAt(0, 0), 0u);
  EXPECT_EQ(bare.ColourAt(1, 0), 0u);
  Read local;
  ASSERT_TRUE(local.Gif(GifFile(2, 1, {}).Image(0, 0, 2, 1, {1, 3}, {kWhite, kBlue}).End()));
  EXPECT_EQ(local.ColourAt(0, 0), kBlue);
  EXPECT_EQ(local.ColourAt(1, 0), 0u) << "index 3 lies past the two entries";
}

TEST(GifReaderTest, InterlacedRowsComeInOrder) {
  std::vector<uint32_t> table(16);
  for (uint32_t i = 0; i < 16; ++i) table[i] = i * 0x010101;
  for (const uint16_t height : {1, 2, 5, 9, 16}) {
    Bytes pixels;
    for (uint8_t y = 0; y < height; ++y) pixels.insert(pixels.end(), {y, y});
    Read read;
    ASSERT_TRUE(read.Gif(GifFile(2, height, table).Image(0, 0, 2, height, pixels, {}, true).End())) << height;
    for (int y = 0; y < height; ++y) EXPECT_EQ(read.ColourAt(1, y), uint32_t(y) * 0x010101) << height << " " << y;
  }
}

// Codes made by hand: clear, 1, then 6 and 7 (each the previous string and
// its first byte), which grow the code size to 4 bits, then end (5).
TEST(GifReaderTest, CodesForStringsNotYetInTheTableDecode) {
  const Bytes data = {2, 2, 0x8C, 0x5F, 0};  // 100 001 110 111 0101
  Read read;
  ASSERT_TRUE(read.Gif(GifFile(3, 2, kColours).Data({0x2C, 0, 0, 0, 0, 3, 0, 2, 0, 0}).Data(data).End()));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(read.ColourAt(x, y), kRed) << x << " " << y;
}

// Codes 1, 2, 6, 8 of a 2-bit image: 8 is not in the table yet, so it is
// the previous string (1, 2) followed by its first byte.
TEST(GifReaderTest, ACodeNotYetInTheTableEndsWithThePreviousStringsFirstByte) {
  Read read;
  ASSERT_TRUE(read.Gif(GifFile(7, 1, kColours).Data({0x2C, 0, 0, 0, 0, 7, 0, 1, 0, 0}).Data(GifCodes(2, {1, 2, 6, 8})).End()));
  const uint8_t expected[] = {1, 2, 1, 2, 1, 2, 1};
  for (int x = 0; x < 7; ++x) EXPECT_EQ(read.ColourAt(x, 0), kColours[expected[x]]) << x;
}

// An encoder may go on coding once the table is full, without a clear: the
// codes keep their largest size and decode with the table as it stands.
TEST(GifReaderTest, AFullTableKeepsDecodingWithoutAClear) {
  const std::vector<uint32_t> codes(4000, 1);
  Read read;
  ASSERT_TRUE(read.Gif(GifFile(64, 64, kColours).Data({0x2C, 0, 0, 0, 0, 64, 0, 64, 0, 0}).Data(GifCodes(8, codes)).End()));
  for (int i = 0; i < 4000; i += 37) ASSERT_EQ(read.ColourAt(i % 64, i / 64), kRed) << i;
}

TEST(GifReaderTest, LongImagesClearTheTableAndDecodeWhole) {
  Bytes pixels(64 * 80);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 7 % 4);
  Read read;
  ASSERT_TRUE(read.Gif(GifFile(64, 80, kColours).Image(0, 0, 64, 80, pixels).End()));
  for (size_t i = 0; i < pixels.size(); i += 97)
    ASSERT_EQ(read.ColourAt(int(i % 64), int(i / 64)), kColours[pixels[i]]) << i;
}

TEST(GifReaderTest, DamagedFilesReadNothing) {
  const Bytes good = GifFile(2, 2, kColours).Image(0, 0, 2, 2, {1, 2, 3, 0}).End();
  const size_t descriptorAt = 13 + 12;
  auto cut = [&](size_t bytes) { return Bytes(good.begin(), good.begin() + long(bytes)); };
  auto image = [](const Bytes& data) {
    return GifFile(2, 2, kColours).Data({0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0}).Data(data).End();
  };
  // 17 bands of 4096 x 4096 bytes pass the limit of 256 MiB by one.
  GifFile seventeenFrames(4096, 4096, kColours);
  for (int i = 0; i < 17; ++i) seventeenFrames.Image(0, 0, 1, 1, {1});
  const struct {
    const char* what;
    Bytes file;
  } rows[] = {
      {"empty", {}},
      {"signature only", cut(6)},
      {"other signature", [&] { Bytes b = good; b[4] = '8'; return b; }()},
      {"screen descriptor one byte short", cut(12)},
      {"global table one byte short", cut(descriptorAt - 1)},
      {"image descriptor one field short", cut(descriptorAt + 8)},
      {"no image", GifFile(2, 2, kColours).End()},
      {"a frame past the screen", GifFile(2, 2, kColours).Image(1, 0, 2, 2, {1, 1, 1, 1}).End()},
      {"a frame below the screen", GifFile(2, 2, kColours).Image(0, 1, 2, 2, {1, 1, 1, 1}).End()},
      {"control extension size 5",
       [&] {
         Bytes b = GifFile(2, 2, kColours).Control(0, false).Image(0, 0, 2, 2, {1, 1, 1, 1}).End();
         b[descriptorAt + 2] = 5;
         return b;
       }()},
      {"a comment between a control extension and its image",
       GifFile(2, 2, kColours).Control(0, false).Data({0x21, 0xFE, 1, 'x', 0}).Image(0, 0, 2, 2, {1, 1, 1, 1}).End()},
      {"an unknown block", GifFile(2, 2, kColours).Data({0x21, 0x77, 0}).Image(0, 0, 2, 2, {1, 1, 1, 1}).End()},
      {"a code above the next free one", image(GifCodes(3, {1, 15}))},
      {"a minimum code size of 9", image(GifCodes(9, {1, 1, 1, 1}))},
      {"a screen past the pixel limit", GifFile(65535, 65535, kColours).Image(0, 0, 1, 1, {1}).End()},
      {"frames past the pixel limit", seventeenFrames.End()},
  };
  for (const auto& row : rows) {
    Read read;
    EXPECT_FALSE(read.Gif(row.file)) << row.what;
    EXPECT_EQ(read.dib->pInfo(), nullptr) << row.what;
    Image gif;
    EXPECT_FALSE(gif.Read(row.file)) << row.what;
    int32_t size[2] = {-1, -1};
    gif.image->GetSize(size);
    EXPECT_EQ(size[0], 0) << row.what;
    EXPECT_EQ(gif.image->nGridRows(), 1) << row.what;
  }
}

// Data that ends early keeps the pixels it gave; a code above the next free
// one after all rows but the last ends the image.
TEST(GifReaderTest, ImageDataThatEndsEarlyKeepsWhatCame) {
  auto image = [](const Bytes& data) {
    return GifFile(2, 2, kColours).Data({0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0}).Data(data);
  };
  const Bytes noEnd = image(GifCodes(2, {1, 2}, false)).End();
  const Bytes cut = Bytes(noEnd.begin(), noEnd.end() - 2);  // no terminator, no trailer
  const struct {
    const char* what;
    Bytes file;
  } rows[] = {
      {"no end code", noEnd},
      {"cut in the data", cut},
      {"code above next free after one row", image(GifCodes(3, {1, 2, 15})).End()},
  };
  for (const auto& row : rows) {
    Read read;
    ASSERT_TRUE(read.Gif(row.file)) << row.what;
    EXPECT_EQ(read.ColourAt(0, 0), kRed) << row.what;
    EXPECT_EQ(read.ColourAt(0, 1), 0u) << "the fill index: " << row.what;
  }
}

// Data whose end code is missing still ends at its terminator, so the image
// right after it is read.
TEST(GifReaderTest, DataWithoutAnEndCodeLeavesTheNextImageToRead) {
  const Bytes file = GifFile(2, 2, kColours)
                         .Data({0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0})
                         .Data(GifCodes(8, {1, 1, 1, 1}, false))
                         .Image(0, 0, 2, 2, Flat(4, 3))
                         .End();
  Read read;
  ASSERT_TRUE(read.Gif(file));
  EXPECT_EQ(read.ColourAt(1, 1), kRed);
  EXPECT_EQ(read.ColourAt(0, 2), kBlue);
  EXPECT_EQ(read.ColourAt(1, 3), kBlue);
}

// Data followed by a stray sub-block: the reader goes on at the extension
// that follows.
TEST(GifReaderTest, AMissingTerminatorIsSteppedOverToTheNextExtension) {
  Bytes first = GifCodes(8, {1, 1, 1, 1});
  first.back() = 2;  // a stray sub-block in place of the terminator
  first.insert(first.end(), {0xAA, 0xBB, 0});
  const Bytes file = GifFile(2, 2, kColours)
                         .Data({0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0})
                         .Data(first)
                         .Control(0, false)
                         .Image(0, 0, 2, 2, Flat(4, 3))
                         .End();
  Read read;
  ASSERT_TRUE(read.Gif(file));
  EXPECT_EQ(read.ColourAt(1, 1), kRed);
  EXPECT_EQ(read.ColourAt(1, 3), kBlue);
}

TEST(GifReaderTest, TheContentTestTakesBothVersions) {
  const struct {
    const char* text;
    bool gif;
  } rows[] = {{"GIF87a", true}, {"GIF89a", true}, {"GIF88a", false}, {"GIF89b", false}, {"GIF89", false}};
  for (const auto& row : rows)
    EXPECT_EQ(images::bLooksLikeGif(reinterpret_cast<const uint8_t*>(row.text), strlen(row.text)), row.gif)
        << row.text;
}

}  // namespace
