/*
 * Checks raster operations against their truth tables: the ternary codes used by Blit, the binary
 * modes used by pens, and the way XOR drawing undoes itself. Expected results are computed from
 * the operand bits, so a wrong table entry shows up as a wrong pixel.
 */
#include <gtest/gtest.h>

#include "platform/gdi/RasterOps.h"
#include "tests/platform/gdi/Canvas.h"

namespace platform::gdi {
namespace {

// Every ROP3 code over a 1x8 row whose pixels are the eight (P, S, D)
// minterms, with white as 1 and black as 0: pixel i shows bit i of the code.
TEST(RasterOps, EveryRop3CodeIsItsTruthTable) {
  Canvas source(8, 1), target(8, 1);
  // The pattern brush: pixels 4-7 white (P = 0xF0).
  for (int i = 0; i < 8; ++i) SetPixel(source.Dc(), i, 0, (i & 2) ? 0xFFFFFF : 0);
  Hgdi patternBitmap = CreateBitmap(8, 1, 1, 32, nullptr);
  Hdc patternDc = CreateMemoryDc(0);
  Hgdi old = SelectObject(patternDc, patternBitmap);
  for (int i = 0; i < 8; ++i) SetPixel(patternDc, i, 0, (i & 4) ? 0xFFFFFF : 0);
  // The bitmap leaves the DC before the brush is made from it.
  SelectObject(patternDc, old);
  DeleteDc(patternDc);
  Hgdi brush = CreatePatternBrush(patternBitmap);
  for (uint32_t code = 0; code < 256; ++code) {
    // Blit overwrites the target, so D has to be laid out again for each code.
    for (int i = 0; i < 8; ++i) SetPixel(target.Dc(), i, 0, (i & 1) ? 0xFFFFFF : 0);
    Hgdi previous = SelectObject(target.Dc(), brush);
    // The truth table sits in bits 16 to 23 of the raster code. For 0xCC, bits 2, 3, 6 and 7 are
    // set, exactly the pixels where S is white, so the source is copied.
    ASSERT_TRUE(Blit(target.Dc(), 0, 0, 8, 1, source.Dc(), 0, 0, code << 16));
    SelectObject(target.Dc(), previous);
    uint32_t seen = 0;
    for (int i = 0; i < 8; ++i) {
      uint32_t pixel = target.At(i, 0);
      ASSERT_TRUE(pixel == 0 || pixel == 0xFFFFFF) << "code " << code;
      seen |= (pixel ? 1u : 0u) << i;
    }
    EXPECT_EQ(seen, code);
  }
  DeleteObject(brush);
  DeleteObject(patternBitmap);
}

TEST(RasterOps, NamedCodesAreTheirTables) {
  EXPECT_EQ(Rop3Byte(SRCCOPY), 0xCC);
  EXPECT_EQ(Rop3Byte(PATCOPY), 0xF0);
  EXPECT_EQ(Rop3Byte(DSTINVERT), 0x55);
  EXPECT_EQ(Rop3Byte(SRCINVERT), 0x66);
  EXPECT_EQ(Rop3Byte(SRCAND), 0x88);
  EXPECT_EQ(Rop3Byte(SRCPAINT), 0xEE);
  EXPECT_EQ(Rop3Byte(0x00E20746), 0xE2);
  EXPECT_TRUE(Rop3UsesSource(0xCC));
  EXPECT_FALSE(Rop3UsesSource(0xF0));
}

// Each ROP2 mode on three device colours with pen 0xABCDEF: the result is
// the mode's truth table applied bit by bit.
TEST(RasterOps, EveryRop2ModeOnPenPixels) {
  const uint32_t pen = 0xABCDEF;
  const uint32_t devices[] = {0x000000, 0xFFFFFF, 0x123456};
  Canvas canvas(4, 1);
  Hgdi penObject = CreatePen(PS_SOLID, 1, ColourOfPixel(pen));
  Hgdi previous = SelectObject(canvas.Dc(), penObject);
  for (int32_t mode = R2_BLACK; mode <= R2_WHITE; ++mode) {
    for (uint32_t device : devices) {
      // Fill is not subject to the mode left by the previous round, so the device colour is exact.
      canvas.Fill(ColourOfPixel(device));
      SetRop2(canvas.Dc(), mode);
      MoveTo(canvas.Dc(), 0, 0);
      LineTo(canvas.Dc(), 2, 0);
      uint32_t expected = 0;
      for (int bit = 0; bit < 24; ++bit) {
        uint32_t p = (pen >> bit) & 1, d = (device >> bit) & 1;
        // Pen and device bits form a two-bit index into the mode's table. For XOR, entries 1 and 2
        // are set, the two cases where p and d differ.
        expected |= ((Rop2Table(mode) >> (p << 1 | d)) & 1u) << bit;
      }
      EXPECT_EQ(canvas.At(0, 0), expected) << "mode " << mode;
      EXPECT_EQ(canvas.At(2, 0), device) << "the last point is left out";
    }
  }
  SelectObject(canvas.Dc(), previous);
  DeleteObject(penObject);
}

TEST(RasterOps, XorPolylineTwiceRestoresThePixels) {
  // The fill is a ColourRef, so Count needs it converted to the stored pixel order.
  Canvas canvas(20, 20, 0x123456);
  Hgdi pen = CreatePen(PS_SOLID, 3, 0xFFFFFF);
  SelectObject(canvas.Dc(), pen);
  SetRop2(canvas.Dc(), R2_XORPEN);
  Point path[] = {{2, 2}, {15, 3}, {4, 16}, {17, 17}, {2, 2}};
  Polyline(canvas.Dc(), path, 5);
  // Proves the first pass changed something; otherwise the restore check would pass with nothing
  // drawn.
  EXPECT_LT(canvas.Count(PixelOfColour(0x123456)), 400);
  Polyline(canvas.Dc(), path, 5);
  EXPECT_EQ(canvas.Count(PixelOfColour(0x123456)), 400);
  // A stock pen replaces the created one so that it is no longer selected when deleted.
  SelectObject(canvas.Dc(), StockObject(BLACK_PEN));
  DeleteObject(pen);
}

}  // namespace
}  // namespace platform::gdi
