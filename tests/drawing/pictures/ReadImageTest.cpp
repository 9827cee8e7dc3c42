// Image files and byte buffers read into the language's pixel arrays:
// channel values, grey levels, and one-bit words per row.
#include "drawing/pictures/ImageReading.h"

#include <gtest/gtest.h>

#include "drawing/pictures/PixelArrays.h"
#include "tests/drawing/pictures/PictureTestBase.h"
#include "tests/images/ImageFixtures.h"

namespace {

using namespace image_fixtures;
using ReadImageTest = PictureTestBase;

// Swaps the first and third channels and drops the top byte: 0x112233 becomes 0x332211.
uint32_t ColourValue(uint32_t rgb) { return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16; }

TEST_F(ReadImageTest, FilesAndBuffersGiveTheirPixelsUnderTheChannelOptions) {
  const Bytes bmp = MakeBmp(24, 3, 2);
  const std::u16string path = Write("a.bmp", bmp);
  const std::string bytes(bmp.begin(), bmp.end());
  // Runs the same checks on the file and on the bytes in memory. The cast gives both list entries
  // one type, without which the list could not be deduced.
  for (const std::string* buffer : {static_cast<const std::string*>(nullptr), &bytes}) {
    SCOPED_TRACE(buffer ? "buffer" : "file");
    const std::optional<PixelArray> all = ReadImagePixels(factory, path, buffer, kPixelAll);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->width, 3);
    EXPECT_EQ(all->height, 2);
    ASSERT_EQ(all->values.size(), 6u);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(all->values[size_t(x + y * 3)], ColourValue(FixtureColour(x, y, 24)));
    // Grey is asked for together with all channels. In the check below value >> 16 is not masked,
    // so it also requires the top byte to be zero.
    const std::optional<PixelArray> grey = ReadImagePixels(factory, path, buffer, kPixelGrey | kPixelAll);
    ASSERT_TRUE(grey);
    for (uint32_t value : grey->values)
      EXPECT_TRUE((value & 0xFF) == (value >> 8 & 0xFF) && (value & 0xFF) == (value >> 16)) << std::hex << value;
  }
}

TEST_F(ReadImageTest, OneBitImagesOfThirtyThreePixelsHaveTwoWordsPerRow) {
  const std::u16string path = Write("wide.bmp", MakeBmp(24, 33, 3));
  for (uint32_t options : {kPixelOneBitLocal, kPixelOneBitGlobal}) {
    const std::optional<PixelArray> bits = ReadImagePixels(factory, path, nullptr, options);
    ASSERT_TRUE(bits) << options;
    // A row fills whole 32-bit words: 33 pixels need one word for 32 and a second for the last,
    // and three rows make 6.
    EXPECT_EQ(bits->values.size(), 6u) << options;
  }
}

TEST_F(ReadImageTest, MissingFilesDamagedBytesAndNoImageComponentReadNothing) {
  const Bytes bmp = MakeBmp(24, 3, 2);
  const std::string shortByOne(bmp.begin(), bmp.end() - 1);
  // 14 bytes are just the BMP file header, with nothing that describes the picture.
  const std::string headerOnly(bmp.begin(), bmp.begin() + 14);
  EXPECT_FALSE(ReadImagePixels(factory, Path("none.bmp"), nullptr, kPixelAll));
  EXPECT_FALSE(ReadImagePixels(factory, u"", &headerOnly, kPixelAll));
  const std::string empty;
  EXPECT_FALSE(ReadImagePixels(factory, u"", &empty, kPixelAll));
  // The result is ignored on purpose: either answer is accepted, as long as the call returns.
  ReadImagePixels(factory, u"", &shortByOne, kPixelAll);  // may read what it has: must not fail
  // The file is complete and present, so the refusal comes from the null factory.
  EXPECT_FALSE(ReadImagePixels(nullptr, Write("b.bmp", bmp), nullptr, kPixelAll));
}

}  // namespace
