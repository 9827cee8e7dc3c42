// The ends of a line shape moved to window points: the field keeps each
// end 5 pixels inside it and the other end stays in place.
#include <gtest/gtest.h>

#include "controls/standard/shape/ShapeField.h"
#include "controls/windows/functions/ShapeHandles.h"

namespace {

struct HandleCase {
  const char* what;
  LineEnd end;
  int32_t x, y;
  // The field's rectangle and the line's ends afterwards.
  int32_t left, top, width, height;
  int32_t values[4];
};

// The field lies at (100, 50), 60 by 20, its line from (10, 10) to (50, 10).
const HandleCase kCases[] = {
    {"start inside", LineEnd::kStart, 120, 55, 100, 50, 60, 20, {20, 5, 50, 10}},
    {"start 2 left of the field", LineEnd::kStart, 98, 60, 93, 50, 67, 20, {5, 10, 57, 10}},
    {"start at the top edge", LineEnd::kStart, 120, 50, 100, 45, 60, 25, {20, 5, 50, 15}},
    {"end at the margin", LineEnd::kEnd, 155, 65, 100, 50, 60, 20, {10, 10, 55, 15}},
    {"end 1 inside the margin", LineEnd::kEnd, 156, 66, 100, 50, 61, 21, {10, 10, 56, 16}},
    {"end past the corner", LineEnd::kEnd, 200, 100, 100, 50, 105, 55, {10, 10, 100, 50}},
};

TEST(ShapeHandles, EndsKeepTheirMarginAndTheOtherEndStays) {
  for (const HandleCase& c : kCases) {
    SCOPED_TRACE(c.what);
    CShapeField shape;
    shape.nKind = CShapeField::kArrowLine;
    shape.MoveTo(100, 50);
    shape.ResizeTo(60, 20);
    const int32_t line[] = {10, 10, 50, 10};
    std::copy(std::begin(line), std::end(line), shape.nValues);
    shape.nValues[6] = 2;
    ASSERT_TRUE(bHasLineHandles(shape));
    MoveLineEnd(shape, c.end, c.x, c.y);
    EXPECT_EQ(shape.nX, c.left);
    EXPECT_EQ(shape.nY, c.top);
    EXPECT_EQ(shape.nWidth, c.width);
    EXPECT_EQ(shape.nHeight, c.height);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(shape.nValues[i], c.values[i]) << "value " << i;
    EXPECT_EQ(shape.nValues[6], 0);
    EXPECT_EQ(shape.byPaintState & CField::kPaintSuspended, 0);
  }
}

TEST(ShapeHandles, OnlyLinesHaveHandles) {
  CShapeField shape;
  for (int32_t kind : {CShapeField::kLine, CShapeField::kBar, CShapeField::kRectangle, CShapeField::kEllipse}) {
    shape.nKind = kind;
    EXPECT_FALSE(bHasLineHandles(shape)) << kind;
  }
}

}  // namespace
