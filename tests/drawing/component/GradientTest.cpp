// Gradient fills on a 32-bit memory bitmap: the default top-to-bottom
// fill, horizontal fills in either direction, middle colours, the angled
// corners, the banded fill of a target without the platform's gradient
// entry, and the solid fallback.
#include <gtest/gtest.h>

#include "drawing/surface/DrawingSurface.h"
#include "drawing/surface/GradientFill.h"
#include "drawing/targets/DrawingTarget.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Objects.h"

namespace {

using namespace platform::gdi;

constexpr int kSide = 10;
constexpr uint32_t kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00;  // colour values

class Canvas {
 public:
  Canvas() {
    BitmapInfo info{};
    info.header = {40, kSide, kSide, 1, 32, 0, 0, 0, 0, 0, 0};
    dc = CreateMemoryDc(0);
    void* bits = nullptr;
    bitmap = CreateDibSection(dc, &info, DIB_RGB_COLORS, &bits);
    pixels = static_cast<uint32_t*>(bits);
    previous = SelectObject(dc, bitmap);
    for (int i = 0; i < kSide * kSide; ++i) pixels[i] = 0xFFFFFF;
    surface->bAttachTarget(new CDCTarget(dc));
  }
  ~Canvas() {
    EXPECT_EQ(surface->Release(), 0);
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDc(dc);
  }
  // The colour value (red in the low byte) of (x, y), y from the top.
  uint32_t At(int x, int y) const {
    const uint32_t p = pixels[(kSide - 1 - y) * kSide + x];
    return (p >> 16 & 0xFF) | (p & 0xFF00) | (p & 0xFF) << 16;
  }
  int Red(int x, int y) const { return int(At(x, y) & 0xFF); }
  int Blue(int x, int y) const { return int(At(x, y) >> 16 & 0xFF); }

  Hdc dc = 0;
  Hgdi bitmap = 0, previous = 0;
  uint32_t* pixels = nullptr;
  CDrawingSurface* surface = CDrawingSurface::pCreate();
};

GradientDesc TwoColours(double angle, uint32_t angleGiven) {
  GradientDesc g;
  g.colour1 = kRed;
  g.colour2 = kBlue;
  g.angle = angle;
  g.angleGiven = angleGiven;
  return g;
}

const DrawRect kWhole{0, 0, kSide, kSide};

TEST(GradientTest, TheDefaultRunsTopToBottomAndAngleZeroLeftToRight) {
  Canvas vertical;
  vertical.surface->FillGradient(TwoColours(0, 0), kWhole);
  EXPECT_GT(vertical.Red(5, 0), 200);
  EXPECT_GT(vertical.Blue(5, kSide - 1), 200);
  EXPECT_EQ(vertical.At(0, 3), vertical.At(9, 3)) << "rows are flat";

  // Angle 0 given, three colours: horizontal, the first at the left, green in the middle.
  Canvas horizontal;
  GradientDesc three = TwoColours(0, 1);
  three.colourCount = 3;
  three.colour3 = kGreen;
  three.position3 = 50;
  horizontal.surface->FillGradient(three, kWhole);
  EXPECT_GT(horizontal.Red(0, 5), 200);
  EXPECT_GT(int(horizontal.At(5, 5) >> 8 & 0xFF), 200);
  EXPECT_GT(horizontal.Blue(9, 5), 200);
  EXPECT_EQ(horizontal.At(3, 0), horizontal.At(3, 9)) << "columns are flat";

  // Angle 180: from the second colour at the left to the first at the right.
  Canvas backward;
  backward.surface->FillGradient(TwoColours(180, 1), kWhole);
  EXPECT_GT(backward.Blue(0, 5), 200);
  EXPECT_GT(backward.Red(9, 5), 200);
}

TEST(GradientTest, FourColoursWithBothStopsAtAnEndAreTwo) {
  GradientDesc four = TwoColours(90, 1);
  four.colourCount = 4;
  four.colour3 = four.colour4 = kGreen;
  Canvas drawn, plain;
  drawn.surface->FillGradient(four, kWhole);
  plain.surface->FillGradient(TwoColours(90, 1), kWhole);
  for (int y = 0; y < kSide; ++y) EXPECT_EQ(drawn.At(4, y), plain.At(4, y)) << y;
}

TEST(GradientTest, FortyFiveDegreesPutsTheHalfBlendInTheOtherCorners) {
  EXPECT_EQ(nBlendColour(kBlue, kRed, 50), 0x7F007Fu);
  EXPECT_EQ(nBlendColour(kBlue, kRed, 100), kBlue);
  EXPECT_EQ(nBlendColour(kBlue, kRed, 0), kRed);
  Canvas drawn;
  drawn.surface->FillGradient(TwoColours(45, 1), kWhole);
  EXPECT_GT(drawn.Red(0, 0), 200);
  EXPECT_GT(drawn.Blue(9, 9), 200);
  EXPECT_NEAR(drawn.Red(9, 0), 0x7F, 20);
  EXPECT_NEAR(drawn.Blue(9, 0), 0x7F, 20);
}

TEST(GradientTest, WithoutThePlatformsEntryBandsOrASolidFill) {
  Canvas banded;
  banded.surface->SetGradientFillEntry(nullptr);
  banded.surface->FillGradient(TwoColours(0, 0), {0, 0, kSide, 4});
  // step = 0x1000000 / 4: rows at 0, 1/4, 2/4, 3/4 of the way.
  EXPECT_EQ(banded.At(3, 0), kRed);
  EXPECT_EQ(banded.At(3, 2), 0x7F007Fu);
  EXPECT_EQ(banded.At(3, 3), 0xBF003Fu);
  // Each band's outline covers the row below it too: the last one reaches one row past the rectangle.
  EXPECT_EQ(banded.At(3, 4), 0xBF003Fu);
  EXPECT_EQ(banded.At(3, 5), 0xFFFFFFu);

  Canvas oneRow;
  oneRow.surface->SetGradientFillEntry(nullptr);
  oneRow.surface->FillGradient(TwoColours(0, 0), {0, 0, kSide, 1});
  EXPECT_EQ(oneRow.At(0, 0), kRed);

  // The no-hardware flag bands the two-colour vertical fill even with the entry.
  Canvas asked;
  GradientDesc noHardware = TwoColours(0, 1);
  noHardware.noHardware = 1;
  asked.surface->FillGradient(noHardware, {0, 0, kSide, 4});
  EXPECT_EQ(asked.At(3, 2), 0x7F007Fu);

  Canvas solid;
  solid.surface->SetGradientFillEntry(nullptr);
  solid.surface->FillGradient(TwoColours(30, 1), {2, 2, 3, 3});
  EXPECT_EQ(solid.At(2, 2), kRed);
  EXPECT_EQ(solid.At(4, 4), kRed);
  EXPECT_EQ(solid.At(5, 5), 0xFFFFFFu);
}

}  // namespace
