/*
 * Builds small pictures with one letter per pixel, turns or resizes them, and compares the result
 * as a string, so that a misplaced pixel shows as a misplaced letter. The size check is tried on
 * both sides of its limits, and the functions that make pictures must return nothing for a size it
 * refuses.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "controls/standard/image/FieldPixels.h"

namespace {

// A picture whose pixels are letters, rows given top-down.
FieldPixels Letters(const std::string& letters, int32_t width) {
  FieldPixels pixels{width, int32_t(letters.size()) / width, {}};
  for (char c : letters) pixels.bgra.push_back(uint32_t(uint8_t(c)));
  return pixels;
}

std::string LettersOf(const FieldPixels& pixels) {
  std::string out;
  // The whole pixel is compared with the red fill, because the fill's low byte alone is 0 and
  // would not show as a letter.
  for (uint32_t pixel : pixels.bgra) out += pixel == 0xFFFF0000u ? '#' : char(pixel & 0xFF);
  return out;
}

struct TurnCase {
  double degrees;
  int32_t centreX, centreY;
  std::string turned;
};

TEST(FieldPixelsTest, TurnsClockwiseAroundTheCentreFillingWhatNothingCovers) {
  // abc
  // def
  // ghi
  const FieldPixels picture = Letters("abcdefghi", 3);
  const TurnCase cases[] = {
      {90, 1, 1, "gdahebifc"},  {-90, 1, 1, "cfibehadg"}, {180, 1, 1, "ihgfedcba"},
      {270, 1, 1, "cfibehadg"}, {360, 1, 1, "abcdefghi"}, {90, 0, 0, "a##" "b##" "c##"},
  };
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(c.degrees);
    // The fill is a colour value, red in its low byte; the pixels hold blue
    // there: a red pixel is 0xFFFF0000.
    EXPECT_EQ(LettersOf(Turned(picture, c.degrees, c.centreX, c.centreY, 0x0000FF)), c.turned);
  }
}

TEST(FieldPixelsTest, AnAngleOrCentreFromOutsideNeverReadsOutsideThePicture) {
  const FieldPixels picture = Letters("abcd", 2);
  EXPECT_EQ(LettersOf(Turned(picture, std::nan(""), 0, 0, 0x0000FF)), "####");
  // With INT32_MIN as the centre, even 0 minus the centre no longer fits in 32 bits.
  EXPECT_EQ(LettersOf(Turned(picture, 90, INT32_MIN, INT32_MAX, 0x0000FF)), "####");
}

TEST(FieldPixelsTest, ResizingTakesTheNearestPixel) {
  const FieldPixels picture = Letters("abcdef", 3);  // abc / def
  EXPECT_EQ(LettersOf(*Resized(picture, 6, 2)), "aabbccddeeff");
  EXPECT_EQ(LettersOf(*Resized(picture, 3, 4)), "abcabcdefdef");
  // Each new pixel samples at its middle: 0.5 * 3 / 1 = 1.5 gives column 1 and 0.5 * 2 / 1 = 1
  // gives row 1, which is 'e'.
  EXPECT_EQ(LettersOf(*Resized(picture, 1, 1)), "e");
  EXPECT_EQ(LettersOf(*Resized(picture, 2, 1)), "df");
}

struct SizeCase {
  int32_t width, height;
  bool taken;
};

TEST(FieldPixelsTest, SizesAreTakenUpToTheLargestSideAndArea) {
  // The largest area is 16384 * 2048 = 33554432 pixels; one more row is refused although both
  // sides are still allowed.
  const SizeCase cases[] = {
      {0, 1, false},       {1, 0, false},          {-1, 5, false},     {1, 1, true},
      {16384, 1, true},    {16385, 1, false},      {1, 16384, true},   {1, 16385, false},
      {16384, 2048, true}, {16384, 2049, false},   {2049, 16384, false}, {INT32_MAX, INT32_MAX, false},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    EXPECT_EQ(bPictureSizeTaken(c.width, c.height), c.taken);
  }
  // Both makers hold to it.
  EXPECT_TRUE(BlankPixels(1, 1, 0).has_value());
  EXPECT_FALSE(BlankPixels(16385, 1, 0).has_value());
  EXPECT_FALSE(Resized(Letters("a", 1), 0, 1).has_value());
  EXPECT_FALSE(Resized(Letters("a", 1), 16384, 2049).has_value());
}

}  // namespace
