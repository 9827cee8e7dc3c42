/*
 * Checks shapes, lines, fills, gradients and control frames by counting pixels on a small Canvas
 * and probing their edges. Most tests select stock or created pens and brushes, draw, and compare
 * with a count worked out by hand. A probe just past an edge often accompanies the count, because
 * right and bottom edges are exclusive. The last test checks object lifetime instead of pixels.
 */
#include <gtest/gtest.h>

#include "platform/display/DeviceProfile.h"
#include "platform/gdi/RasterOps.h"
#include "tests/platform/gdi/Canvas.h"

namespace platform::gdi {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

TEST(Shapes, RectangleOutlineAndNullPenFill) {
  Canvas canvas(10, 10);
  SelectObject(canvas.Dc(), StockObject(WHITE_PEN));
  SelectObject(canvas.Dc(), StockObject(NULL_BRUSH));
  DrawRectangle(canvas.Dc(), 0, 0, 5, 4);
  // Two rows of 5 and two sides of 2 more pixels make 14.
  EXPECT_EQ(canvas.Count(kWhite), 14);
  EXPECT_EQ(canvas.At(4, 3), kWhite);
  EXPECT_EQ(canvas.At(5, 3), 0u);
  canvas.Fill(0);
  SelectObject(canvas.Dc(), StockObject(NULL_PEN));
  SelectObject(canvas.Dc(), StockObject(WHITE_BRUSH));
  DrawRectangle(canvas.Dc(), 0, 0, 5, 4);
  // Without a pen the fill also loses the last column and row, leaving 4 x 3.
  EXPECT_EQ(canvas.Count(kWhite), 12);
  EXPECT_EQ(canvas.At(3, 2), kWhite);
  EXPECT_EQ(canvas.At(4, 2), 0u);
}

TEST(Shapes, FillRectCoversHalfOpenRectangle) {
  Canvas canvas(10, 10);
  SetRop2(canvas.Dc(), R2_XORPEN);  // no effect on fills
  FillRect(canvas.Dc(), {2, 3, 5, 7}, StockObject(WHITE_BRUSH));
  EXPECT_EQ(canvas.Count(kWhite), 12);
  EXPECT_EQ(canvas.At(2, 3), kWhite);
  EXPECT_EQ(canvas.At(5, 3), 0u);
}

// Pixels of filled ellipses n x n: centres inside on doubled coordinates.
TEST(Shapes, SmallEllipsesAreExactAndSymmetric) {
  // With doubled coordinates a pixel counts when (2x + 1 - n)^2 + (2y + 1 - n)^2 <= n^2. For n = 3
  // a corner gives 4 + 4 = 8 <= 9 and stays, so all 9 are filled; for n = 4 it gives 9 + 9 = 18 >
  // 16, so the four corners drop out and 12 remain.
  const int32_t expected[] = {1, 4, 9, 12, 21, 32};
  for (int32_t n = 1; n <= 6; ++n) {
    Canvas canvas(8, 8);
    SelectObject(canvas.Dc(), StockObject(WHITE_PEN));
    SelectObject(canvas.Dc(), StockObject(WHITE_BRUSH));
    DrawEllipse(canvas.Dc(), 0, 0, n, n);
    EXPECT_EQ(canvas.Count(kWhite), expected[n - 1]) << n;
    for (int32_t y = 0; y < 8; ++y)
      for (int32_t x = 0; x < 8; ++x) {
        // Beyond the n x n box nothing may be drawn, and the mirrored lookups below would go to
        // negative coordinates.
        if (x >= n || y >= n) {
          EXPECT_EQ(canvas.At(x, y), 0u);
          continue;
        }
        EXPECT_EQ(canvas.At(x, y), canvas.At(n - 1 - x, y)) << n;
        EXPECT_EQ(canvas.At(x, y), canvas.At(x, n - 1 - y)) << n;
      }
  }
}

TEST(Shapes, ThickLineCoversItsWidth) {
  Canvas canvas(20, 10);
  Hgdi pen = CreatePen(PS_SOLID, 3, 0xFFFFFF);
  SelectObject(canvas.Dc(), pen);
  MoveTo(canvas.Dc(), 5, 5);
  LineTo(canvas.Dc(), 15, 5);
  // Column 10 is halfway along the line, away from its ends: a pen 3 wide centred on y = 5 covers
  // rows 4 to 6.
  for (int32_t y = 0; y < 10; ++y) EXPECT_EQ(canvas.At(10, y) == kWhite, y >= 4 && y <= 6) << y;
  SelectObject(canvas.Dc(), StockObject(BLACK_PEN));
  DeleteObject(pen);
}

TEST(Shapes, LinesInBothDirectionsDifferOnlyAtTheirEnds) {
  Canvas forward(30, 30), backward(30, 30);
  for (Canvas* c : {&forward, &backward}) SelectObject(c->Dc(), StockObject(WHITE_PEN));
  MoveTo(forward.Dc(), 2, 3);
  LineTo(forward.Dc(), 25, 14);
  MoveTo(backward.Dc(), 25, 14);
  LineTo(backward.Dc(), 2, 3);
  EXPECT_EQ(forward.At(2, 3), kWhite);
  EXPECT_EQ(forward.At(25, 14), 0u);
  EXPECT_EQ(backward.At(25, 14), kWhite);
  EXPECT_EQ(backward.At(2, 3), 0u);
  // Each line leaves out its own last point, so the two end pixels differ. Elsewhere the lines
  // must agree, which means rounding may not depend on the drawing direction.
  for (int32_t y = 0; y < 30; ++y)
    for (int32_t x = 0; x < 30; ++x)
      if (!((x == 2 && y == 3) || (x == 25 && y == 14))) EXPECT_EQ(forward.At(x, y), backward.At(x, y));
}

TEST(Shapes, PolygonsSharingAnEdgeLeaveNoGapAndNoOverlap) {
  Canvas canvas(12, 12);
  SelectObject(canvas.Dc(), StockObject(NULL_PEN));
  SelectObject(canvas.Dc(), StockObject(WHITE_BRUSH));
  // XOR makes both mistakes visible: a pixel covered by both triangles flips back to black, and a
  // gap stays black. A count of 100 thus means each pixel of the square was drawn exactly once.
  SetRop2(canvas.Dc(), R2_XORPEN);
  Point a[] = {{0, 0}, {10, 0}, {0, 10}};
  Point b[] = {{10, 0}, {10, 10}, {0, 10}};
  Polygon(canvas.Dc(), a, 3);
  Polygon(canvas.Dc(), b, 3);
  EXPECT_EQ(canvas.Count(kWhite), 100);
  EXPECT_EQ(canvas.At(9, 9), kWhite);
  EXPECT_EQ(canvas.At(10, 10), 0u);
}

TEST(Shapes, FocusFrameTwiceRestores) {
  Canvas canvas(10, 10, 0x203040);
  DrawFocusRect(canvas.Dc(), {1, 1, 9, 9});
  // The fill 0x203040 is stored as 0x403020 because red and blue trade places; the frame inverts
  // it, so a second drawing brings it back.
  EXPECT_EQ(canvas.At(1, 1), 0xFFFFFFu ^ 0x403020u);
  EXPECT_EQ(canvas.At(2, 1), 0x403020u);  // one on, one off
  DrawFocusRect(canvas.Dc(), {1, 1, 9, 9});
  EXPECT_EQ(canvas.Count(0x403020), 100);
}

TEST(Shapes, PixelsAnswerTheColourAndOutsideTheClipInvalid) {
  Canvas canvas(4, 4);
  EXPECT_EQ(SetPixel(canvas.Dc(), 1, 1, Rgb(1, 2, 3)), Rgb(1, 2, 3));
  EXPECT_EQ(GetPixel(canvas.Dc(), 1, 1), Rgb(1, 2, 3));
  EXPECT_EQ(canvas.At(1, 1), 0x010203u);
  // Valid columns are 0 to 3, so 4 and -1 lie just outside on either side.
  EXPECT_EQ(GetPixel(canvas.Dc(), 4, 0), kInvalidColour);
  EXPECT_EQ(GetPixel(canvas.Dc(), -1, 0), kInvalidColour);
}

TEST(Shapes, GradientEndsExactlyAndRisesMonotonically) {
  Canvas canvas(17, 2);
  // Vertex channels are 16 bits wide and the high byte reaches the pixel: 0x1000 gives 0x10 and
  // 0xFF00 gives 0xFF.
  TriVertex v[] = {{0, 0, 0x0000, 0x1000, 0xFF00, 0}, {17, 2, 0xFF00, 0x2000, 0x0000, 0}};
  GradientRect rect{0, 1};
  ASSERT_TRUE(GradientFill(canvas.Dc(), v, 2, &rect, 1, GRADIENT_FILL_RECT_H));
  EXPECT_EQ(canvas.At(0, 0), 0x0010FFu);
  // The second vertex is at x = 17, outside the surface, yet the last drawn column already has its
  // full colour.
  EXPECT_EQ(canvas.At(16, 1), 0xFF2000u);
  for (int32_t x = 1; x < 17; ++x) EXPECT_GE(canvas.At(x, 0) >> 16, canvas.At(x - 1, 0) >> 16);
  // Index 5 points past the two vertices, so the call must fail rather than read there.
  GradientRect bad{0, 5};
  EXPECT_FALSE(GradientFill(canvas.Dc(), v, 2, &bad, 1, GRADIENT_FILL_RECT_H));
}

// A drop-down button 16 x 20: its frame, its face, and a downward arrow of
// four rows (7, 5, 3 and 1 pixels) centred on x = 8, y = 8..11.
TEST(Shapes, ADropDownButtonDrawsItsArrowCentredInItsFrame) {
  const uint32_t face = PixelOfColour(display::SystemColour(display::COLOR_BTNFACE)),
                 shadow = PixelOfColour(display::SystemColour(display::COLOR_BTNSHADOW)),
                 text = PixelOfColour(display::SystemColour(display::COLOR_BTNTEXT)),
                 grey = PixelOfColour(display::SystemColour(display::COLOR_GRAYTEXT));
  // The pushed state moves the arrow one pixel right and down; shift carries that offset into the
  // probes.
  struct Case {
    uint32_t state;
    int32_t shift;
    uint32_t arrow;
  } cases[] = {{DFCS_SCROLLCOMBOBOX, 0, text},
               {DFCS_SCROLLCOMBOBOX | DFCS_PUSHED, 1, text},
               {DFCS_SCROLLCOMBOBOX | DFCS_INACTIVE, 0, grey}};
  for (const Case& c : cases) {
    Canvas canvas(16, 20);
    ASSERT_TRUE(DrawFrameControl(canvas.Dc(), {0, 0, 16, 20}, DFC_SCROLL, c.state));
    EXPECT_EQ(canvas.At(0, 0), shadow);
    EXPECT_EQ(canvas.At(15, 19), shadow);
    EXPECT_EQ(canvas.At(1, 1), face);
    int32_t arrow = 0;  // inside the frame (the grey text may be the shadow's colour)
    for (int32_t y = 1; y < 19; ++y)
      for (int32_t x = 1; x < 15; ++x) arrow += canvas.At(x, y) == c.arrow;
    // 7 + 5 + 3 + 1 pixels.
    EXPECT_EQ(arrow, 16) << c.state;
    // The top row of the arrow spans x = 5 to 11 and its tip is at (8, 11). Probes one pixel
    // outside, at x = 4 and y = 12, must show the face.
    EXPECT_EQ(canvas.At(5 + c.shift, 8 + c.shift), c.arrow);
    EXPECT_EQ(canvas.At(11 + c.shift, 8 + c.shift), c.arrow);
    EXPECT_EQ(canvas.At(4 + c.shift, 8 + c.shift), face);
    EXPECT_EQ(canvas.At(8 + c.shift, 11 + c.shift), c.arrow);
    EXPECT_EQ(canvas.At(8 + c.shift, 12 + c.shift), face);
  }
  Canvas small(7, 7);
  ASSERT_TRUE(DrawFrameControl(small.Dc(), {0, 0, 7, 7}, DFC_SCROLL, DFCS_SCROLLCOMBOBOX));
  EXPECT_EQ(small.Count(text), 0) << "too small for an arrow inside its frame";
  // The one-pixel frame leaves 5 x 5 inside, narrower than the arrow's top row of 7, so all of it
  // is face.
  EXPECT_EQ(small.Count(face), 25);
  EXPECT_FALSE(DrawFrameControl(small.Dc(), {0, 0, 7, 7}, DFC_SCROLL, 0)) << "a scroll kind not drawn";
}

TEST(Shapes, ObjectsAreGivenBack) {
  // Comparing with a starting count keeps objects that already exist out of the result.
  size_t before = LiveObjectCount();
  Hgdi pen = CreatePen(PS_DASH, 2, 0x00FF00);
  LogPen record{};
  EXPECT_EQ(ObjectInfo(pen, sizeof(record), &record), static_cast<int32_t>(sizeof(record)));
  EXPECT_EQ(record.style, PS_DASH);
  EXPECT_EQ(record.width.x, 2);
  EXPECT_EQ(ObjectType(pen), OBJ_PEN);
  EXPECT_TRUE(DeleteObject(pen));
  // Deleting a stock object answers success but does nothing, so its type can still be read
  // afterwards.
  EXPECT_TRUE(DeleteObject(StockObject(BLACK_PEN)));  // stock objects stay
  EXPECT_EQ(ObjectType(StockObject(BLACK_PEN)), OBJ_PEN);
  EXPECT_EQ(LiveObjectCount(), before);
}

}  // namespace
}  // namespace platform::gdi
