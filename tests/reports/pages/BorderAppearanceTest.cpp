// An element's border passed on to the appearance its page item draws:
// corners, the sides shown by the bits of the sides word, the line kind of
// each line style, the width and the colour.
#include <gtest/gtest.h>

#include "reports/controls/ReportElements.h"
#include "reports/engine/pages/PageItems.h"

namespace reports {
namespace {

TEST(BorderAppearance, TheBorderReachesTheAppearanceSideBySide) {
  const struct {
    int32_t style;
    uint32_t sides;
    double cornerFirst, cornerSecond;
    uint32_t kind;
    uint32_t shown[4];
    uint32_t rounded;
  } cases[] = {
      {1, 15, 0, 0, 1, {1, 1, 1, 1}, 0},
      {2, 5, 0, 0, 2, {1, 1, 0, 0}, 0},  // bits 0 and 2: sides 1 and 2
      {3, 2, 0, 1.5, 3, {0, 0, 1, 0}, 1},
      {4, 8, 2, 0, 4, {0, 0, 0, 1}, 1},
      {7, 15, 0, 0, 1, {1, 1, 1, 1}, 0},
      {8, 15, 0, 0, 4, {1, 1, 1, 1}, 0},
      {10, 15, 0, 0, 4, {1, 1, 1, 1}, 0},
      {11, 15, 0, 0, 3, {1, 1, 1, 1}, 0},
      {12, 15, 0, 0, 2, {1, 1, 1, 1}, 0},
      {13, 15, 0, 0, 1, {1, 1, 1, 1}, 0},
      {0, 15, 0, 0, 1, {1, 1, 1, 1}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    SBorder border;
    border.lineStyle = c.style;
    border.sides = c.sides;
    border.cornerFirst = c.cornerFirst;
    border.cornerSecond = c.cornerSecond;
    border.lineWidth = 0.4;
    border.lineColour = 0x123456;
    auto* appearance = new CColorAppearance();
    border.ApplyToAppearance(appearance);
    for (uint32_t side = 1; side <= 4; ++side) {
      SSideRecord record;
      appearance->GetSide(side, &record);
      EXPECT_EQ(record.shown, c.shown[side - 1]) << "side " << side;
      EXPECT_EQ(record.style, c.kind);
      EXPECT_EQ(record.width, 0.4);
      EXPECT_EQ(record.colour, 0x123456u);
    }
    SCornerRecord corner;
    appearance->GetCorner(1, &corner);
    EXPECT_EQ(corner.kind, c.rounded);
    EXPECT_EQ(corner.first, c.cornerFirst);
    EXPECT_EQ(corner.second, c.cornerSecond);
    appearance->Release();
  }
  SBorder().ApplyToAppearance(nullptr);
}

}  // namespace
}  // namespace reports
