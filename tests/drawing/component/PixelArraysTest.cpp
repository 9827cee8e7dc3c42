// The pixel arrays of image reading: channel values, and the one-bit forms
// with local and global thresholds, checked bit by bit.
#include "drawing/pictures/PixelArrays.h"

#include <gtest/gtest.h>

#include <string>

namespace {

RgbPixels Filled(int32_t width, int32_t height, uint32_t rgb) {
  return {width, height, std::vector<uint32_t>(size_t(width) * size_t(height), rgb)};
}
uint32_t Grey(uint32_t level) { return level | level << 8 | level << 16; }
bool Bit(const std::vector<uint32_t>& words, int32_t width, int32_t x, int32_t y) {
  return words[size_t(y) * size_t((width + 31) / 32) + size_t(x / 32)] >> (x % 32) & 1;
}

TEST(PixelArraysTest, ChannelOptionsKeepTheirChannelsAndGreyEqualsThem) {
  const RgbPixels pixels{2, 1, {0xFFFFFF, 0x336699}};
  struct Row {
    uint32_t options, first, second;
  } const rows[] = {
      {kPixelAll, 0xFFFFFF, 0x336699}, {kPixelRed | kPixelGreen, 0x00FFFF, 0x006699}, {kPixelBlue, 0xFF0000, 0x330000},
      // grey = trunc(0.3 x 0x99 + 0.59 x 0x66 + 0.11 x 0x33) = 111
      {kPixelGrey | kPixelAll, 0xFFFFFF, 0x6F6F6F}, {kPixelGrey | kPixelGreen, 0x00FF00, 0x006F00},
  };
  for (const Row& row : rows) {
    const std::vector<uint32_t> values = ChannelValues(pixels, row.options);
    EXPECT_EQ(values, (std::vector<uint32_t>{row.first, row.second})) << row.options;
  }
}

TEST(PixelArraysTest, OneBitImagesHaveWordsOfThirtyTwoPixelsPerRow) {
  struct Row {
    int32_t width, height;
    size_t words;
  } const rows[] = {{33, 2, 4}, {32, 2, 2}, {1, 1, 1}, {64, 3, 6}, {0, 3, 0}};
  for (const Row& row : rows) {
    EXPECT_EQ(OneBitLocal(Filled(row.width, row.height, 0)).size(), row.words) << row.width;
    EXPECT_EQ(OneBitGlobal(Filled(row.width, row.height, 0)).size(), row.words) << row.width;
  }
}

TEST(PixelArraysTest, LocalThresholdsDarkenWhatIsBelowTheAverageOfTheBlocksAround) {
  // 16 x 8: a left block half black (columns 0-3) half white, a right
  // block flat grey 200. Left level = (0 x 32 + 255 x 32) / 64 = 127;
  // right level = 200 / 2 = 100; every block's window holds both:
  // threshold (127 + 100) / 2 = 113.
  RgbPixels pixels = Filled(16, 8, Grey(200));
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 8; ++x) pixels.rgb[size_t(y) * 16 + size_t(x)] = x < 4 ? 0 : Grey(255);
  pixels.rgb[15] = Grey(112);  // right block, top row, last pixel: below 113
  const std::vector<uint32_t> words = OneBitLocal(pixels);
  std::string top;
  for (int32_t x = 0; x < 16; ++x) top += Bit(words, 16, x, 0) ? '#' : '.';
  EXPECT_EQ(top, "####...........#");
  // A flat picture of black: level 1, pixels of 0 are below it.
  EXPECT_TRUE(Bit(OneBitLocal(Filled(9, 9, 0)), 9, 8, 8)) << "the moved-back last block";
  EXPECT_FALSE(Bit(OneBitLocal(Filled(9, 9, Grey(255))), 9, 0, 0)) << "flat white: its level is half its least";
}

TEST(PixelArraysTest, TheGlobalThresholdLiesBetweenTheTwoMainGreyBins) {
  // 10 x 10: columns 0-5 grey 40 (bin 5), 6-9 grey 240 (bin 30); the
  // sampled columns 2-7 count 16 in bin 5 and 8 in bin 30: P = 5, Q = 30,
  // T = the j in 6..29 maximising (30 - j) x (16 - 0) x (j - 5)^2 = 22
  // (8 x 17^2 = 2312 against 9 x 16^2 = 2304 for 21).
  RgbPixels pixels = Filled(10, 10, Grey(240));
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 0; x < 6; ++x) pixels.rgb[size_t(y) * 10 + size_t(x)] = Grey(40);
  pixels.rgb[9] = Grey(175);  // row 0 is not sampled: 175 < 8 x 22 = 176
  pixels.rgb[8] = Grey(176);
  const std::vector<uint32_t> words = OneBitGlobal(pixels);
  std::string top;
  for (int32_t x = 0; x < 10; ++x) top += Bit(words, 10, x, 0) ? '#' : '.';
  EXPECT_EQ(top, "######...#");
  EXPECT_EQ(OneBitGlobal(Filled(10, 10, Grey(40))), std::vector<uint32_t>(10, 0)) << "one bin: T = 0";
}

}  // namespace
