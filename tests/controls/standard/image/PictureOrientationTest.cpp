/*
 * Checks that bApplyOrientation and bRotateGrid put whole pixels in the right places, and that a
 * refused call leaves the pixel bytes as they were. Grid builds a picture from one letter per
 * pixel, the call under test changes it in place, and Letters turns the result back into a string
 * to compare. The last test stands apart and checks which type numbers bIsPictureValueType
 * accepts.
 */
#include <gtest/gtest.h>

#include <string>

#include "controls/standard/image/PictureOrientation.h"
#include "controls/standard/image/PictureValues.h"

namespace {

// A grid whose pixels carry letters in every byte, rows given top-down.
PixelGrid Grid(const std::string& letters, int32_t width, int32_t bytesPerPixel = 3) {
  PixelGrid grid;
  grid.width = width;
  // The height follows from the letter count, so width must be nonzero and divide it evenly:
  // "abcdef" at width 3 gives 6 / 3 = 2 rows.
  grid.height = int32_t(letters.size()) / width;
  grid.bytesPerPixel = bytesPerPixel;
  for (char c : letters) grid.bytes.insert(grid.bytes.end(), size_t(bytesPerPixel), uint8_t(c));
  return grid;
}

// Reads only the first byte of each pixel; a bytesPerPixel of zero would keep the loop from
// advancing.
std::string Letters(const PixelGrid& grid) {
  std::string out;
  for (size_t i = 0; i < grid.bytes.size(); i += size_t(grid.bytesPerPixel)) out += char(grid.bytes[i]);
  return out;
}

struct OrientationCase {
  int32_t orientation;
  int32_t width;
  std::string rows;  // the upright picture, rows top-down
};

// The picture "abc / def" as each orientation tag turns it upright.
const OrientationCase kCases[] = {
    {1, 3, "abcdef"},  // upright
    {2, 3, "cbafed"},  // mirrored horizontally
    {3, 3, "fedcba"},  // turned by 180 degrees
    {4, 3, "defabc"},  // mirrored vertically
    {5, 2, "adbecf"},  // rows become columns
    {6, 2, "daebfc"},  // turned clockwise
    {7, 2, "fcebda"},  // rows become columns, both reversed
    {8, 2, "cfbead"},  // turned counter-clockwise
};

TEST(PictureOrientationTest, EachTagTurnsThePictureUpright) {
  for (const auto& c : kCases) {
    for (int32_t bytesPerPixel : {3, 4}) {
      PixelGrid grid = Grid("abcdef", 3, bytesPerPixel);
      ASSERT_TRUE(bApplyOrientation(grid, c.orientation)) << c.orientation;
      EXPECT_EQ(grid.width, c.width) << c.orientation;
      EXPECT_EQ(grid.height, 6 / c.width) << c.orientation;
      EXPECT_EQ(Letters(grid), c.rows) << c.orientation << " at " << bytesPerPixel;
      // Letters skips the later bytes of a pixel, so the whole buffers are compared too, which
      // catches split pixels and a wrong length.
      EXPECT_EQ(grid.bytes, Grid(c.rows, c.width, bytesPerPixel).bytes) << c.orientation;
    }
  }
}

TEST(PictureOrientationTest, RefusedTagsAndGridsLeaveThePictureAlone) {
  struct Refused {
    const char* what;
    int32_t orientation;
    PixelGrid grid;
  };
  // A 3 by 2 grid at 3 bytes a pixel needs 18 bytes; these two hold 17 and 19.
  PixelGrid shortGrid = Grid("abcdef", 3);
  shortGrid.bytes.pop_back();
  PixelGrid longGrid = Grid("abcdef", 3);
  longGrid.bytes.push_back(0);
  PixelGrid noWidth = Grid("abcdef", 3);
  noWidth.width = 0;
  // The 12 bytes fit 3 x 2 x 2, so only the pixel size can cause the refusal.
  PixelGrid twoBytes = Grid("abcdef", 3, 2);
  PixelGrid tooWide;
  tooWide.width = kMaxTurnedSide + 1;
  tooWide.height = 1;
  // The buffer matches the sides, which leaves the cap as the reason to refuse.
  tooWide.bytes.assign(size_t(tooWide.width) * 3, 0);
  const Refused cases[] = {
      {"tag 0", 0, Grid("abcdef", 3)},      {"tag 9", 9, Grid("abcdef", 3)},
      {"one byte short", 6, shortGrid},     {"one byte over", 6, longGrid},
      {"no width", 6, noWidth},             {"two bytes a pixel", 6, twoBytes},
      {"side over the cap", 6, tooWide},
  };
  for (const auto& c : cases) {
    PixelGrid grid = c.grid;
    EXPECT_FALSE(bApplyOrientation(grid, c.orientation)) << c.what;
    EXPECT_EQ(grid.bytes, c.grid.bytes) << c.what;
    EXPECT_EQ(grid.width, c.grid.width) << c.what;
  }
}

TEST(PictureOrientationTest, ASideAtTheCapIsTurned) {
  PixelGrid grid;
  grid.width = kMaxTurnedSide;
  grid.height = 1;
  grid.bytes.assign(size_t(grid.width) * 3, 0);
  grid.bytes[0] = 'a';
  ASSERT_TRUE(bApplyOrientation(grid, 6));
  EXPECT_EQ(grid.width, 1);
  EXPECT_EQ(grid.height, kMaxTurnedSide);
  // A clockwise turn puts the left end of a single row at the top, so 'a' stays first.
  EXPECT_EQ(grid.bytes[0], 'a');
}

TEST(PictureOrientationTest, OnlyQuarterTurnsRotate) {
  PixelGrid grid = Grid("abcdef", 3);
  EXPECT_FALSE(bRotateGrid(grid, 45));
  EXPECT_EQ(Letters(grid), "abcdef");
  EXPECT_TRUE(bRotateGrid(grid, 360));
  EXPECT_EQ(Letters(grid), "abcdef");
  // Positive angles turn counter-clockwise: 90 gives the same letters as tag 8, and -90 undoes it.
  EXPECT_TRUE(bRotateGrid(grid, 90));
  EXPECT_EQ(Letters(grid), "cfbead");
  EXPECT_TRUE(bRotateGrid(grid, -90));
  EXPECT_EQ(Letters(grid), "abcdef");
}

TEST(PictureValuesTest, EightBitTextsAndBuffersArePictures) {
  const struct {
    uint8_t type;
    bool picture;
  } cases[] = {{16, false}, {17, true},  {18, true},  {19, true},  {20, false}, {21, true},
               {22, true},  {23, true},  {24, false}, {133, false}, {134, true}, {135, false}};
  // The cast makes a failure print a number, since a uint8_t would be streamed as a character.
  for (const auto& c : cases) EXPECT_EQ(bIsPictureValueType(c.type), c.picture) << int(c.type);
}

}  // namespace
