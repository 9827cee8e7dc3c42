// A picture's pixels read for the language's pixel arrays: through the
// lock of a true-colour picture, and through a 24-bit copy of a palette
// picture, whose lock refuses true-colour access.
#include "drawing/pictures/PicturePixels.h"

#include <gtest/gtest.h>

#include "drawing/pictures/Picture.h"
#include "tests/drawing/pictures/PictureTestBase.h"
#include "tests/images/ImageFixtures.h"

namespace {

using namespace image_fixtures;
using PicturePixelsTest = PictureTestBase;

uint32_t ColourValue(uint32_t bgr) { return (bgr >> 16 & 0xFF) | (bgr & 0xFF00) | (bgr & 0xFF) << 16; }

TEST_F(PicturePixelsTest, TrueColourAndPalettePicturesReadTheirPixelsFromTheTop) {
  for (int bits : {24, 8}) {
    SCOPED_TRACE(bits);
    CPicture* picture = CPicture::pCreate(factory);
    ASSERT_TRUE(picture->bLoadFromFile(Write("a.bmp", MakeBmp(bits, 3, 2)).c_str(), 0, nullptr));
    const RgbPixels pixels = ReadPicturePixels(picture);
    ASSERT_EQ(pixels.width, 3);
    ASSERT_EQ(pixels.height, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x)
        EXPECT_EQ(pixels.rgb[size_t(y * 3 + x)], ColourValue(FixtureColour(x, y, bits) & 0xFFFFFF)) << x << "," << y;
    EXPECT_EQ(picture->Release(), 0);
  }
  EXPECT_TRUE(ReadPicturePixels(nullptr).rgb.empty());
  CPicture* empty = CPicture::pCreate(factory);
  EXPECT_TRUE(ReadPicturePixels(empty).rgb.empty());
  empty->Release();
}

}  // namespace
