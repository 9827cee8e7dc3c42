/*
 * Checks the small value conversions behind the controls' appearance: blending colours, converting
 * between RGB and HSL, turning a font value into a logical font, and finding a caption's
 * accelerator key. The functions are called directly with tables of inputs and worked results, and
 * the tests share no state.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "controls/appearance/utilities/AcceleratorKey.h"
#include "controls/appearance/utilities/ColourModels.h"
#include "controls/appearance/utilities/FontValue.h"
#include "common/values/CTypedValue.h"

namespace {

TEST(ColourModels, BlendingMixesEachByteByThePercentage) {
  // The percentage is the weight of the first colour. Red is 255 * 25 / 100 = 63 (0x3F) and blue
  // is 255 * 75 / 100 = 191 (0xBF), both cut down, not rounded.
  EXPECT_EQ(nBlendColour(0x0000FF, 0xFF0000, 25), 0xBF003Fu);
  EXPECT_EQ(nBlendColour(0x123456, 0xABCDEF, 100), 0x123456u);
  EXPECT_EQ(nBlendColour(0x123456, 0xABCDEF, 0), 0xABCDEFu);
  EXPECT_EQ(nBlendColour(0xFFFFFF, 0xFFFFFF, 200) & 0xFF, 0xFFu);  // 510 keeps to 255
  EXPECT_EQ(nBlendColour(0xFF123456, 0, 100) >> 24, 0u);
}

// Pure red has the hue 360, not 0; greys have hue and saturation 0. The lightness of 0x808080 is
// 128 / 255, or 50.196 percent.
TEST(ColourModels, RgbAndHsl) {
  struct Row {
    uint32_t colour;
    double hue, lightness, saturation;
  } rows[] = {{0x0000FF, 360.0, 50.0, 100.0}, {0x00FF00, 120.0, 50.0, 100.0}, {0xFF0000, 240.0, 50.0, 100.0},
              {0x808080, 0.0, 50.19607843137255, 0.0}, {0x000000, 0.0, 0.0, 0.0}};
  for (const Row& row : rows) {
    HslColour hsl;
    RgbToHsl(&hsl, row.colour);
    EXPECT_DOUBLE_EQ(hsl.hue, row.hue) << std::hex << row.colour;
    EXPECT_NEAR(hsl.lightness, row.lightness, 1e-9) << std::hex << row.colour;
    EXPECT_DOUBLE_EQ(hsl.saturation, row.saturation) << std::hex << row.colour;
  }
  uint8_t grey[3];
  // The arguments are hue, lightness and saturation. Half of 255 is 127.5, cut to 127.
  HslToRgb(grey, 0, 50, 0);
  EXPECT_EQ(grey[0], 127);
  EXPECT_EQ(grey[2], 127);
  uint8_t red[3];
  HslToRgb(red, 0, 50, 100);
  EXPECT_EQ(red[0], 255);
  // 400 - 360 is 40 degrees, and 40 / 60 of 255 is 170.
  EXPECT_EQ(nHueToChannel(0.0, 1.0, 400.0), 170);  // 40 degrees after one turn
  EXPECT_EQ(nHueToChannel(0.0, 1.0, -30.0), 0);    // 330 degrees
}

// Heights are points * 96 / 72, rounded and negated: 8 points are 10.67, so -11. The style fields
// receive the masked flag itself, so italic is 4 and strikeout 0x10 rather than 1.
TEST(FontValue, GivesTheLogicalFontOfItsSizeStyleAndFace) {
  struct Row {
    int32_t points;
    int32_t flags;
    int32_t height, weight;
    uint8_t italic, underline, strikeOut;
  } rows[] = {{10, 0, -13, 500, 0, 0, 0},     {12, 0x8, -16, 700, 0, 0, 0}, {9, 0x4, -12, 500, 4, 0, 0},
              {8, 0x2 | 0x10, -11, 500, 0, 2, 0x10}, {0, 0x1e, 0, 700, 4, 2, 0x10}};
  auto* font = new CFontDesc;
  for (const Row& row : rows) {
    font->nSize = row.points, font->nZero1 = row.flags;
    platform::gdi::LogFont lf;
    // The filler makes a field that the conversion forgets to set show up as a wrong value.
    std::memset(&lf, 0x5A, sizeof lf);
    FontValueToLogFont(*font, &lf);
    EXPECT_EQ(lf.height, row.height) << row.points;
    EXPECT_EQ(lf.width, 0);
    EXPECT_EQ(lf.escapement, 0);
    EXPECT_EQ(lf.weight, row.weight) << row.flags;
    EXPECT_EQ(lf.italic, row.italic) << row.flags;
    EXPECT_EQ(lf.underline, row.underline) << row.flags;
    EXPECT_EQ(lf.strikeOut, row.strikeOut) << row.flags;
    EXPECT_EQ(lf.pitchAndFamily, 0);
    EXPECT_EQ(std::u16string(lf.faceName), u"Arial");
  }
  font->nOne2 = 0x1A2;  // only the low byte is the character set
  // All 32 places are filled, so the source face has no terminating zero.
  for (size_t i = 0; i < 32; ++i) font->szFace[i] = char16_t(u'a' + i % 26);
  platform::gdi::LogFont lf;
  FontValueToLogFont(*font, &lf);
  EXPECT_EQ(lf.charSet, 0xA2);
  EXPECT_EQ(std::u16string(lf.faceName).size(), 31u) << "the face name is cut and stays terminated";
  font->DeleteThis();
}

// Letters give their capital. The accented letters give the digit whose key they share on a French
// keyboard, 2 and 0. A second ampersand, a sign or the end of the text gives 0.
TEST(AcceleratorKey, TheCharacterAfterTheFirstAmpersand) {
  struct Row {
    const char16_t* caption;
    uint32_t key;
  } rows[] = {{u"&\u00E9t\u00E9", kAcceleratorMark + u'2'},
              {u"&a", kAcceleratorMark + u'A'},
              {u"Save &5", kAcceleratorMark + u'5'},
              {u"End&", 0},
              {u"&-", 0},
              {u"&&x", 0},
              {u"none", 0},
              {u"&\u00E0", kAcceleratorMark + u'0'}};
  for (const Row& row : rows) EXPECT_EQ(nGetAcceleratorKey(row.caption), row.key);
  EXPECT_EQ(nGetAcceleratorKey(nullptr), 0u);
}

}  // namespace
