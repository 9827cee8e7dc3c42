// Where a popup opens beside its field on a 240 x 320 screen.
#include <gtest/gtest.h>

#include <cstdint>

#include "controls/windows/window/PopupPlacement.h"

namespace {

namespace ui = platform::ui;

TEST(PopupPlacement, BelowAboveAlignedAndKeptOnTheScreen) {
  const struct {
    const char* what;
    ui::Rect anchor;
    int32_t width, height;
    uint32_t flags;
    int32_t shrinkTo;
    ui::Rect placed;
    uint32_t answer;
  } cases[] = {
      {"below, left-aligned", {50, 100, 150, 120}, 80, 60, 0, -1, {50, 120, 130, 180}, 0},
      {"right-aligned", {50, 100, 150, 120}, 80, 60, 0x01, -1, {70, 120, 150, 180}, 0x11},
      {"above", {50, 100, 150, 120}, 80, 60, 0x02, -1, {50, 40, 130, 100}, 0x22},
      {"right-aligned past the left edge", {10, 100, 40, 120}, 80, 60, 0x01, -1, {0, 120, 80, 180}, 0x01},
      {"past the right edge", {200, 100, 230, 120}, 80, 60, 0, -1, {150, 120, 230, 180}, 0x10},
      {"just at the right edge", {160, 100, 200, 120}, 80, 60, 0, -1, {160, 120, 240, 180}, 0},
      {"wider than the screen", {200, 100, 230, 120}, 300, 60, 0, -1, {0, 120, 300, 180}, 0x10},
      {"above, too near the top", {50, 20, 150, 40}, 80, 60, 0x02, -1, {50, 40, 130, 100}, 0x02},
      {"below, too near the bottom", {50, 280, 150, 300}, 80, 60, 0, -1, {50, 220, 130, 280}, 0x20},
      {"just at the bottom", {50, 240, 150, 260}, 80, 60, 0, -1, {50, 260, 130, 320}, 0},
      {"fits nowhere, may not shrink", {50, 100, 150, 120}, 80, 300, 0, -1, {50, -200, 130, 100}, 0x20},
      {"fits nowhere, shrinks to the anchor's top", {50, 100, 150, 120}, 80, 300, 0, 50, {50, 0, 130, 100}, 0x20},
      {"fits nowhere, shrinks no lower than its minimum", {50, 100, 150, 120}, 80, 300, 0, 150, {50, -50, 130, 100},
       0x20},
      {"anywhere, off the screen", {200, 280, 230, 300}, 80, 60, 0x04, -1, {200, 300, 280, 360}, 0x04},
      {"old answers cleared, other bits kept", {50, 100, 150, 120}, 80, 60, 0x130, -1, {50, 120, 130, 180}, 0x100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ui::Rect popup{5, 7, 5 + c.width, 7 + c.height};  // only its size counts
    const PopupPlacement placed = PlacePopupAt(c.anchor, popup, c.flags, 240, 320, c.shrinkTo);
    EXPECT_EQ(placed.rect, c.placed);
    EXPECT_EQ(placed.flags, c.answer);
  }
}

TEST(PopupPlacement, HugeSizesSaturateInsteadOfOverflowing) {
  const PopupPlacement placed = PlacePopupAt({0, INT32_MAX - 5, 10, INT32_MAX}, {0, 0, INT32_MAX, INT32_MAX},
                                             kPopupAnywhere, 240, 320, -1);
  EXPECT_EQ(placed.rect.right, INT32_MAX);
  EXPECT_EQ(placed.rect.bottom, INT32_MAX);
}

}  // namespace
