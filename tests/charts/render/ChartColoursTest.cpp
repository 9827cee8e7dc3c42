// The colours, numbers and angles the chart kinds share: the palette, the
// lighter and darker shades, HSL, the number texts and their masks, and
// the label alignment of the pie's angles.
#include <gtest/gtest.h>

#include "charts/pie/PieChart.h"
#include "charts/render/ChartColours.h"
#include "charts/render/NumberMask.h"

namespace {

using namespace charts;

// Numbers wrap in both directions, so a caller can pass a running number without first reducing it
// to the length of the row.
TEST(ChartColours, PaletteRowsWrapAndUnknownRowsUseTheFirst) {
  EXPECT_EQ(nPaletteColour(0, 0), 0x808000u);
  EXPECT_EQ(nPaletteColour(0, 12), 0x808000u) << "n = 12 in row 0 gives the first colour again";
  EXPECT_EQ(nPaletteColour(5, 1), nPaletteColour(0, 1)) << "row 5 uses row 0";
  EXPECT_EQ(nPaletteColour(1, 11), 0x40D4FFu);
  EXPECT_EQ(nPaletteColour(0, -1), 0xFF0000u) << "a negative number counts from the end";
}

TEST(ChartColours, ShadesAndHsl) {
  // Each channel moves by 0x40 and stops at its limit: 0xC0 + 0x40 would be 0x100 and stays at
  // 0xFF, while 0x10, 0x20 and 0x30 become 0x50, 0x60 and 0x70.
  EXPECT_EQ(nLighterColour(0xC0C0C0), 0xFFFFFFu);
  EXPECT_EQ(nLighterColour(0xFF102030), 0x506070u) << "the top byte goes";
  EXPECT_EQ(nDarkerColour(0x404040), 0u);
  EXPECT_EQ(nDarkerColour(0xFF8090), 0xBF4050u);
  const uint32_t grey = nRgbToHsl(0x808080);
  EXPECT_EQ(grey & 0xFFFF, 0u) << "hue and saturation 0";
  // The conversions truncate each byte: a round trip comes back within one.
  const uint32_t red = nHslToRgb(nRgbToHsl(0x0000FF));
  EXPECT_GE(red & 0xFF, 254u);
  // Red sits in the low byte. It may lose one to truncation, but green and blue must come back as
  // exactly 0.
  EXPECT_EQ(red & 0xFFFF00, 0u);
  EXPECT_EQ(nRoundHalfDown(2.5), 2);
  EXPECT_EQ(nRoundHalfDown(2.51), 3);
  // A full turn is about 6.283, so 6.2 and 6.4 lie on either side of its end, while 0.1 and 6.2
  // share one turn.
  EXPECT_EQ(bDifferentTurn(0, 6.2, 6.4), 1);
  EXPECT_EQ(bDifferentTurn(0, 0.1, 6.2), 0);
}

TEST(ChartColours, NumberTexts) {
  struct Row {
    double value;
    int32_t decimals;
    const char16_t* text;
  };
  // The decimals are an upper limit, not a width: 2.50 with 2 decimals loses its trailing zero,
  // while the zeros of 100 stay.
  const Row rows[] = {{1.5, -1, u"1.5"}, {2.0, -1, u"2"}, {2.0, 0, u"2"}, {2.50, 2, u"2.5"}, {100, -1, u"100"},
                      {12.5, 6, u"12.5"}, {3, 6, u"3"}, {-0.25, 6, u"-0.25"}};
  for (const Row& row : rows) EXPECT_EQ(FormatNumberText(row.value, row.decimals), row.text) << row.value;
}

TEST(ChartColours, NumberMasks) {
  struct Row {
    const char16_t* mask;
    double value;
    const char16_t* text;
  };
  // Halves go to the even digit: 12.5 gives 12 and 13.5 gives 14. Decimals in a mask are a fixed
  // width, so 2 becomes 2.0. 1e12 has thirteen digits against the mask's nine, and the extra ones
  // are kept and grouped too.
  const Row rows[] = {
      {u"999 999 999", 1234567, u"1 234 567"}, {u"999 999 999", 12.5, u"12"}, {u"999 999 999", 13.5, u"14"}, {u"999%", 25, u"25%"},
      {u"999,99", 3.14159, u"3,14"},           {u"999.9", 2, u"2.0"},        {u"", 12.5, u"12.5"},
      {u"999 999 999", 1e12, u"1 000 000 000 000"},
  };
  for (const Row& row : rows) EXPECT_EQ(ValueText(row.value, row.mask), row.text) << std::u16string(row.mask).size();
}

TEST(PieAngles, LabelsAlignByTheEighthOfTheirAngle) {
  struct Row {
    double angle;
    int32_t code;
  };
  // Each code is 0, 1 or 2 plus 0, 4 or 8, so angle 0 gives 1 + 8 = 9. The sectors are centred on
  // their angles, which is why an angle just below a full turn gives 9 as well.
  const Row rows[] = {{0, 9}, {kPi / 4, 8}, {kHalfPi, 4}, {3 * kPi / 4, 0}, {kPi, 1}, {5 * kPi / 4, 2},
                      {kThreeHalfPi, 6}, {7 * kPi / 4, 10}, {kTwoPi - 0.01, 9}, {-kHalfPi, 6}};
  for (const Row& row : rows) EXPECT_EQ(CPieChart::nAlignmentOf(row.angle), row.code) << row.angle;
}

}  // namespace
