/*
 * Checks AlignRect on one fixed frame, 100 wide and 50 high, with a table of alignment codes, odd
 * sizes and a size wider than the frame.
 */
#include <gtest/gtest.h>

#include "controls/appearance/text/AlignRect.h"

namespace {

namespace ui = platform::ui;

TEST(AlignRect, EachAlignmentPlacesTheSizeInTheFrame) {
  const ui::Rect frame{10, 20, 110, 70};
  // Codes without a placement of their own put that edge at 0, not at the frame's. Centring rounds
  // down: 10 + (100 - 21) / 2 = 49. An oversized width hangs out evenly, from -10 to 130.
  struct Row {
    int32_t horizontal, vertical, width, height;
    ui::Rect expected;
  } rows[] = {
      {0, 0, 20, 10, {10, 20, 30, 30}},    {-1, -1, 20, 10, {10, 20, 30, 30}}, {3, 0, 20, 10, {10, 20, 30, 30}},
      {1, 1, 20, 10, {50, 40, 70, 50}},    {2, 2, 20, 10, {90, 60, 110, 70}}, {5, 0, 20, 10, {0, 20, 20, 30}},
      {-2, 0, 20, 10, {0, 20, 20, 30}},    {0, 3, 20, 10, {10, 0, 30, 10}},   {1, 1, 21, 11, {49, 39, 70, 50}},
      {1, 0, 140, 10, {-10, 20, 130, 30}}, {4, -2, 20, 10, {0, 0, 20, 10}},
  };
  for (const Row& row : rows) {
    const ui::Rect out = AlignRect(frame, row.horizontal, row.vertical, row.width, row.height);
    EXPECT_EQ(out.left, row.expected.left) << row.horizontal << "/" << row.vertical;
    EXPECT_EQ(out.top, row.expected.top) << row.horizontal << "/" << row.vertical;
    EXPECT_EQ(out.right, row.expected.right) << row.horizontal << "/" << row.vertical;
    EXPECT_EQ(out.bottom, row.expected.bottom) << row.horizontal << "/" << row.vertical;
  }
}

}  // namespace
