/*
 * Checks bitmap transfers, DIB memory layout and header validation, and then clipping and regions.
 * Most tests set pixels through a DC, run one operation, and read the stored pixels back through
 * Canvas or the DIB's own bits. DC calls take colours built by Rgb, while stored pixels are
 * compared as 0x00RRGGBB, so the two notations differ in red and blue order.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/Clip.h"
#include "platform/gdi/RasterOps.h"
#include "tests/platform/gdi/Canvas.h"

namespace platform::gdi {
namespace {

TEST(Bitmaps, ColourToMonoAndBackFollowsTheDcColours) {
  Canvas colour(4, 1);
  SetPixel(colour.Dc(), 0, 0, Rgb(10, 20, 30));
  SetPixel(colour.Dc(), 1, 0, Rgb(200, 0, 0));
  SetBackColour(colour.Dc(), Rgb(10, 20, 30));  // this colour becomes 1
  Hgdi mono = CreateBitmap(4, 1, 1, 1, nullptr);
  Hdc monoDc = CreateMemoryDc(0);
  Hgdi old = SelectObject(monoDc, mono);
  // Going to one bit, a pixel equal to the source DC's background colour becomes 1 and any other
  // becomes 0: the four pixels give 1, 0, 0, 0.
  Blit(monoDc, 0, 0, 4, 1, colour.Dc(), 0, 0, SRCCOPY);
  Canvas back(4, 1);
  SetTextColour(back.Dc(), Rgb(0, 0, 255));   // 0 bits
  SetBackColour(back.Dc(), Rgb(0, 255, 0));   // 1 bits
  // Going back, the destination DC's colours apply instead: the 1 turns green and the 0 bits turn
  // blue.
  Blit(back.Dc(), 0, 0, 4, 1, monoDc, 0, 0, SRCCOPY);
  EXPECT_EQ(back.At(0, 0), 0x00FF00u);
  EXPECT_EQ(back.At(1, 0), 0x0000FFu);
  // The bitmap is taken out of the DC before either is deleted.
  SelectObject(monoDc, old);
  DeleteDc(monoDc);
  DeleteObject(mono);
}

// A mask and its image combined as a transparent draw: AND the mask, then
// OR the image where the mask is 0.
TEST(Bitmaps, MaskCompositionIsExact) {
  Canvas target(4, 4, Rgb(0, 0, 128));
  Canvas image(4, 4, 0);
  Canvas mask(4, 4, 0xFFFFFF);
  for (int32_t y = 1; y < 3; ++y)
    for (int32_t x = 1; x < 3; ++x) {
      SetPixel(image.Dc(), x, y, Rgb(255, 0, 0));
      SetPixel(mask.Dc(), x, y, 0);
    }
  // White in the mask keeps the target and black cuts a 2 x 2 hole. The image is black outside
  // that hole, so the OR changes nothing there. With the steps swapped, the AND would wipe out the
  // red just drawn.
  Blit(target.Dc(), 0, 0, 4, 4, mask.Dc(), 0, 0, SRCAND);
  Blit(target.Dc(), 0, 0, 4, 4, image.Dc(), 0, 0, SRCPAINT);
  EXPECT_EQ(target.At(0, 0), 0x000080u);
  EXPECT_EQ(target.At(1, 1), 0xFF0000u);
  EXPECT_EQ(target.At(3, 3), 0x000080u);
}

TEST(Bitmaps, DibRowsArePaddedToFourBytes) {
  // Rows of 3, 6, 9 and 12 bytes, rounded up to a multiple of four.
  const int32_t expected[] = {4, 8, 12, 12};
  for (int32_t width = 1; width <= 4; ++width) {
    BitmapInfo info{};
    info.header = {40, width, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    Hgdi bitmap = CreateDibSection(0, &info, DIB_RGB_COLORS, &bits);
    ASSERT_NE(bits, nullptr);
    BitmapRecord record{};
    ObjectInfo(bitmap, sizeof(record), &record);
    EXPECT_EQ(record.widthBytes, expected[width - 1]) << width;
    EXPECT_EQ(record.bitsPixel, 24);
    DeleteObject(bitmap);
  }
}

TEST(Bitmaps, BottomUpDibKeepsTheBottomRowFirst) {
  BitmapInfo info{};
  // A positive height makes the DIB bottom-up: row y is stored at index height - 1 - y.
  info.header = {40, 2, 3, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  uint32_t* bits = nullptr;
  Hgdi bitmap = CreateDibSection(0, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits));
  Hdc dc = CreateMemoryDc(0);
  SelectObject(dc, bitmap);
  // y = 2 is stored row 0, so the pixel lands at index 0 x 2 + 1.
  SetPixel(dc, 1, 2, Rgb(0x11, 0x22, 0x33));  // bottom row, second pixel
  EXPECT_EQ(bits[1], 0x112233u);
  bits[4] = 0x445566;  // top row, first pixel (index from the bottom)
  EXPECT_EQ(GetPixel(dc, 0, 0), Rgb(0x44, 0x55, 0x66));
  // The bitmap is still selected here, so the DC has to go first.
  DeleteDc(dc);
  DeleteObject(bitmap);
}

TEST(Bitmaps, StretchSamplesPixelCentresAndMirrors) {
  Canvas source(2, 1), target(4, 1);
  SetPixel(source.Dc(), 0, 0, Rgb(255, 0, 0));
  SetPixel(source.Dc(), 1, 0, Rgb(0, 0, 255));
  // Target centres 0.5, 1.5, 2.5 and 3.5 halve to 0.25, 0.75, 1.25 and 1.75, so the source pixels
  // used are 0, 0, 1, 1.
  StretchBlit(target.Dc(), 0, 0, 4, 1, source.Dc(), 0, 0, 2, 1, SRCCOPY);
  EXPECT_EQ(target.At(0, 0), 0xFF0000u);
  EXPECT_EQ(target.At(1, 0), 0xFF0000u);
  EXPECT_EQ(target.At(2, 0), 0x0000FFu);
  // A negative width runs leftwards from x = 3 and covers columns 3 down to 0, which mirrors the
  // image.
  StretchBlit(target.Dc(), 3, 0, -4, 1, source.Dc(), 0, 0, 2, 1, SRCCOPY);
  EXPECT_EQ(target.At(0, 0), 0x0000FFu);
  EXPECT_EQ(target.At(3, 0), 0xFF0000u);
}

TEST(Bitmaps, OverlappingBlitOnOneSurfaceIsExact) {
  Canvas canvas(6, 1);
  for (int32_t x = 0; x < 6; ++x) SetPixel(canvas.Dc(), x, 0, Rgb(static_cast<uint8_t>(x), 0, 0));
  // Source and target overlap by four pixels. A plain left-to-right copy would read pixels it had
  // already overwritten and spread pixel 0 along the row.
  Blit(canvas.Dc(), 1, 0, 5, 1, canvas.Dc(), 0, 0, SRCCOPY);
  for (int32_t x = 1; x < 6; ++x) EXPECT_EQ(canvas.At(x, 0), static_cast<uint32_t>(x - 1) << 16);
}

// Headers one byte and one field short, and out-of-range fields, are refused.
TEST(Bitmaps, DamagedHeadersAreRefused) {
  // Eight bits per pixel with two colours used: the table takes 2 x 4 = 8 bytes after the 40-byte
  // header, exactly filling the buffer.
  BitmapInfoHeader good{40, 4, 4, 1, 8, BI_RGB, 0, 0, 0, 2, 0};
  uint8_t bytes[40 + 8] = {};
  std::memcpy(bytes, &good, 40);
  DibLayout layout;
  EXPECT_TRUE(ReadDibLayout(bytes, sizeof(bytes), DIB_RGB_COLORS, &layout));
  // The palette is widened to the full 256 entries of the depth, although the header supplies two.
  EXPECT_EQ(layout.palette.size(), 256u);
  EXPECT_FALSE(ReadDibLayout(bytes, 39, DIB_RGB_COLORS, &layout));
  EXPECT_FALSE(ReadDibLayout(bytes, 40 + 7, DIB_RGB_COLORS, &layout));  // table one byte short
  struct Case {
    const char* name;
    void (*change)(BitmapInfoHeader&);
  };
  const Case cases[] = {
      {"planes", [](BitmapInfoHeader& h) { h.planes = 2; }},
      {"depth", [](BitmapInfoHeader& h) { h.bitCount = 7; }},
      {"zero width", [](BitmapInfoHeader& h) { h.width = 0; }},
      {"zero height", [](BitmapInfoHeader& h) { h.height = 0; }},
      {"huge", [](BitmapInfoHeader& h) { h.width = h.height = 0x10000; }},
      {"compression", [](BitmapInfoHeader& h) { h.compression = 1; }},
      {"colours past the depth", [](BitmapInfoHeader& h) { h.clrUsed = 257; }},
      {"header size", [](BitmapInfoHeader& h) { h.size = 39; }},
  };
  for (const Case& c : cases) {
    // Each case starts from the good header again, so its one change is the sole reason for the
    // refusal.
    BitmapInfoHeader h = good;
    c.change(h);
    std::memcpy(bytes, &h, 40);
    EXPECT_FALSE(ReadDibLayout(bytes, sizeof(bytes), DIB_RGB_COLORS, &layout)) << c.name;
  }
}

TEST(Clipping, ExcludeThenIntersectAndRestore) {
  Canvas canvas(20, 20);
  Hdc dc = canvas.Dc();
  Rect box;
  EXPECT_EQ(ClipBox(dc, &box), kSimpleRegion);
  int32_t saved = SaveDc(dc);
  EXPECT_EQ(saved, 1);
  // Cutting a 5 x 5 hole leaves more than one rectangle, hence the complex answer.
  EXPECT_EQ(ExcludeClipRect(dc, 5, 5, 10, 10), kComplexRegion);
  // The 8 x 8 corner loses the 3 x 3 part of the hole, leaving an L of 55 pixels. ClipBox still
  // reports the full 8 x 8 bounds.
  EXPECT_EQ(IntersectClipRect(dc, 0, 0, 8, 8), kComplexRegion);
  EXPECT_EQ(ClipBox(dc, &box), kComplexRegion);
  EXPECT_EQ(box, (Rect{0, 0, 8, 8}));
  EXPECT_FALSE(RectVisible(dc, {5, 5, 8, 8}));
  EXPECT_TRUE(RectVisible(dc, {0, 0, 1, 1}));
  FillRect(dc, {0, 0, 20, 20}, StockObject(WHITE_BRUSH));
  EXPECT_EQ(canvas.Count(0xFFFFFF), 64 - 9);
  SaveDc(dc);
  IntersectClipRect(dc, 0, 0, 1, 1);
  // A negative level counts back from the latest save, so this undoes just the 1 x 1 clip and the
  // L returns.
  EXPECT_TRUE(RestoreDc(dc, -1));
  EXPECT_EQ(ClipBox(dc, &box), kComplexRegion);
  // A positive level names a save. Restoring it also uses it up, which is why the same call fails
  // below.
  EXPECT_TRUE(RestoreDc(dc, 1));
  EXPECT_EQ(ClipBox(dc, &box), kSimpleRegion);
  EXPECT_EQ(box, (Rect{0, 0, 20, 20}));
  EXPECT_FALSE(RestoreDc(dc, 1));
}

TEST(Clipping, ViewportOriginMovesDrawingAndClip) {
  Canvas canvas(10, 10);
  SetViewportOrigin(canvas.Dc(), 3, 4);
  SetPixel(canvas.Dc(), 0, 0, 0xFFFFFF);
  EXPECT_EQ(canvas.At(3, 4), 0xFFFFFFu);
  // The clip rectangle is given, and read back by ClipBox, in logical coordinates: the box is not
  // shifted by (3, 4).
  IntersectClipRect(canvas.Dc(), 0, 0, 2, 2);
  Rect box;
  ClipBox(canvas.Dc(), &box);
  EXPECT_EQ(box, (Rect{0, 0, 2, 2}));
}

TEST(Clipping, RegionsCombine) {
  Hgdi a = CreateRectRegion(0, 0, 10, 10), b = CreateRectRegion(5, 5, 15, 15), out = CreateRectRegion(0, 0, 0, 0);
  EXPECT_EQ(CombineRegion(out, a, b, RGN_AND), kSimpleRegion);
  Rect box;
  RegionBox(out, &box);
  EXPECT_EQ(box, (Rect{5, 5, 10, 10}));
  // XOR keeps what lies in exactly one square: (7, 7) is in both and drops out, (1, 1) is in a
  // alone.
  EXPECT_EQ(CombineRegion(out, a, b, RGN_XOR), kComplexRegion);
  EXPECT_FALSE(PointInRegion(out, 7, 7));
  EXPECT_TRUE(PointInRegion(out, 1, 1));
  // RGN_COPY takes the first source alone, so the second handle may be 0.
  EXPECT_EQ(CombineRegion(out, a, 0, RGN_COPY), kSimpleRegion);
  EXPECT_TRUE(EqualRegion(out, a));
  EXPECT_EQ(CombineRegion(out, a, b, 9), kRegionError);
  for (Hgdi r : {a, b, out}) DeleteObject(r);
}

}  // namespace
}  // namespace platform::gdi
