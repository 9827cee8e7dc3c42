/*
 * Checks how colour values turn into RGB, how they are shaded darker and lighter, and which pens
 * and brushes are made from them. Each test starts the headless display first, since system
 * colours and drawing objects come from it. The tables run each value through both functions of a
 * pair, so the two directions are checked side by side.
 */
#include <gtest/gtest.h>

#include "common/colours/SystemColours.h"
#include "controls/objectmodel/colours/Colours.h"
#include "platform/display/Backend.h"
#include "platform/display/DeviceProfile.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Records.h"

namespace {

namespace gdi = platform::gdi;

class Colours : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless)); }
};

TEST_F(Colours, ValuesResolveToRgbSystemColoursOrNone) {
  // Fixed system colours make the expected RGB values independent of the machine's settings.
  platform::display::SetSystemColour(20, 0x00A0B0C0);
  platform::display::SetSystemColour(24, 0x00102030);
  struct Row {
    uint32_t value, rgb;
  } rows[] = {{0x00123456, 0x00123456}, {0x12345678, 0x12345678}, {0xF1000000, 0x00A0B0C0},
              {0xF1800000, 0x00A0B0C0}, {0xF7900001, 0x00102030}, {0xFF000000, 0xFFFFFFFF},
              {0xFF000001, 0xFFFFFFFF}, {0xFBADC0DE, 0xFFFFFFFF}};
  for (const Row& row : rows) {
    EXPECT_EQ(nColourToRgb(row.value), row.rgb) << std::hex << row.value;
    EXPECT_EQ(colours::nColourToRgb(row.value), row.rgb) << "the shared rule: " << std::hex << row.value;
  }
  EXPECT_EQ(nSystemColourIndex(0xF7000001), 4);
  EXPECT_EQ(nSystemColourIndex(0x00FFFFFF), -1);
}

TEST_F(Colours, ShadesStepAlongTheReliefRampOrByBytes) {
  struct Row {
    uint32_t value, darker, lighter;
  } rows[] = {
      {0xF1000000, 0xF2000000, 0xF1800000}, {0xF1800000, 0xF1000000, 0x00FFFFFF},
      {0xF2000000, 0xF3000000, 0xF1000000}, {0xF3000000, 0xF3800000, 0xF2000000},
      {0xF3800000, 0x00000000, 0xF3000000}, {0xFF000000, 0xFF000000, 0xFF000000},
      {0x00404141, 0x00000101, 0x00808181}, {0x00BFC010, 0x007F8000, 0x00FFFF50},
      {0xFF000001, 0x00BFBFBF, 0x00FFFFFF}, {0xFBADC0DE, 0x00BFBFBF, 0x00FFFFFF},
  };
  for (const Row& row : rows) {
    // Plain RGB moves each byte by 0x40 and stops at the ends: 0x00BFC010 darkens to 7F, 80, 00
    // and lightens to FF, FF, 50. A value that resolves to no colour is shaded as white, hence BF
    // in each byte, while 0xFF000000 itself stays as it is.
    EXPECT_EQ(nConfiguredColourOf(row.value), row.darker) << std::hex << row.value;
    EXPECT_EQ(nDefaultColourOf(row.value), row.lighter) << std::hex << row.value;
  }
}

TEST_F(Colours, PensAndBrushesOfNoColourAreTheStockNullOnes) {
  const auto nullPen = gdi::StockObject(gdi::NULL_PEN), nullBrush = gdi::StockObject(gdi::NULL_BRUSH);
  EXPECT_EQ(hCreateColourPen(0xFF000000, 0, 1), nullPen);
  EXPECT_EQ(hCreateColourPen(0xFFFFFFFF, 0, 1), nullPen);
  EXPECT_EQ(hCreateColourPen(0x000000FF, 0, 0), nullPen) << "width 0";
  EXPECT_EQ(hCreateColourBrush(0xFF000000), nullBrush);
  const auto pen = hCreateColourPen(0x000000FF, 0, 2);
  const auto brush = hCreateColourBrush(0xF2000000);
  EXPECT_NE(pen, nullPen);
  EXPECT_NE(brush, nullBrush);
  // Created objects belong to the caller and must be deleted, unlike the stock ones.
  EXPECT_TRUE(gdi::DeleteObject(pen));
  EXPECT_TRUE(gdi::DeleteObject(brush));
}

}  // namespace
