// The drawing surface on a 32-bit memory bitmap, pixel by pixel: outlines
// with a pen cover both ends, fills without one cover the size, pixels are
// written and read in the bitmap's own rows, the pen and brush of a call
// are selected out again, and an unattached surface draws nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/component/DrawingFactory.h"
#include "drawing/surface/DrawingSurface.h"
#include "drawing/targets/DrawingTarget.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"

namespace {

using namespace platform::gdi;

// Drives the drawing surface against a real GDI memory bitmap and judges each call by the pixels
// it leaves behind. Canvas owns the device context and the bitmap, and Surface puts a
// CDrawingSurface over it through a CDCTarget. A test passes pen and brush descriptions to the
// surface, then reads the bitmap's memory directly through At or Rows. Colours go in as GDI colour
// values and come back as row pixels, which is why each test colour has two constants. The last
// two tests build the surface themselves, to check the shared interface and who holds which
// reference.
constexpr int kSide = 12;
constexpr uint32_t kWhite = 0xFFFFFF;

// A 12 x 12 white 32-bit bitmap in a memory device context.
class Canvas {
 public:
  Canvas() {
    BitmapInfo info{};
    info.header.size = 40;
    info.header.width = kSide;
    // A positive height makes the section bottom-up: the first row in memory is the bottom one,
    // which is why At flips y.
    info.header.height = kSide;
    info.header.planes = 1;
    // With 32 bits a pixel fills one uint32_t and rows need no padding, so a row is exactly kSide
    // elements long.
    info.header.bitCount = 32;
    dc = CreateMemoryDc(0);
    void* bits = nullptr;
    bitmap = CreateDibSection(dc, &info, DIB_RGB_COLORS, &bits);
    pixels = static_cast<uint32_t*>(bits);
    previous = SelectObject(dc, bitmap);
    // A new section starts zeroed, which is black; white lets a test tell an untouched pixel from
    // a drawn one.
    for (int i = 0; i < kSide * kSide; ++i) pixels[i] = kWhite;
  }
  ~Canvas() {
    // The old bitmap goes back first, because GDI does not delete a bitmap that is still selected
    // into a device context.
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDc(dc);
  }
  // 0x00RRGGBB of (x, y), y from the top.
  uint32_t At(int x, int y) const { return pixels[(kSide - 1 - y) * kSide + x] & 0xFFFFFF; }
  // The picture as rows of '.' (white), 'o' (the outline colour) and '#' (the fill colour).
  std::vector<std::string> Rows(uint32_t outline, uint32_t fill) const {
    std::vector<std::string> rows;
    for (int y = 0; y < kSide; ++y) {
      std::string row;
      for (int x = 0; x < kSide; ++x) {
        const uint32_t c = At(x, y);
        // White is tested first and an unexpected colour becomes '?', so a wrong colour shows up
        // in the compared rows instead of passing for the background.
        row += c == kWhite ? '.' : c == outline ? 'o' : c == fill ? '#' : '?';
      }
      rows.push_back(row);
    }
    return rows;
  }

  Hdc dc = 0;
  Hgdi bitmap = 0, previous = 0;
  // Points into the bitmap's own memory, so it is valid only until the destructor deletes the
  // bitmap.
  uint32_t* pixels = nullptr;
};

// Colour values have red in the low byte; the rows hold 0x00RRGGBB.
constexpr uint32_t kRedValue = 0x0000FF, kRedPixel = 0xFF0000;
constexpr uint32_t kBlueValue = 0xFF0000, kBluePixel = 0x0000FF;

// Ties a surface to its own canvas. The new target's only reference passes to the surface, so
// nothing here releases the target. The destructor body runs before the canvas member is
// destroyed, so the surface lets go of its target while the device context still exists.
struct Surface {
  Canvas canvas;
  CDrawingSurface* surface = CDrawingSurface::pCreate();
  Surface() { surface->bAttachTarget(new CDCTarget(canvas.dc)); }
  ~Surface() { EXPECT_EQ(surface->Release(), 0); }
};

TEST(DrawingSurfaceTest, ARectangleWithAPenCoversBothEndsAndOneWithoutCoversItsSize) {
  // Taken before the block: the canvas bitmap is created and deleted inside it, so the counts
  // match at the end only if the pens and brushes of both calls are gone too.
  const size_t objects = LiveObjectCount();
  {
    Surface drawn;
    const PenDesc pen{56, kPenSolid, 1, kRedValue};
    const BrushDesc brush{nullptr, 24, kBrushSolid, 6, kBlueValue, 255};
    // x 1, y 1, width 4, height 3: with a pen the outline runs over columns 1 to 5 and rows 1 to
    // 4, and the fill keeps the 3 x 2 pixels inside.
    drawn.surface->DrawRectangle(brush, &pen, {1, 1, 4, 3});
    // Without a pen the same kind of rectangle covers just columns 7 to 9 and rows 7 to 8.
    drawn.surface->DrawRectangle(brush, nullptr, {7, 7, 3, 2});
    const std::vector<std::string> expected = {
        "............", ".ooooo......", ".o###o......", ".o###o......", ".ooooo......", "............",
        "............", ".......###..", ".......###..", "............", "............", "............"};
    EXPECT_EQ(drawn.canvas.Rows(kRedPixel, kBluePixel), expected);
  }
  EXPECT_EQ(LiveObjectCount(), objects) << "the call's pen and brush are deleted";
}

TEST(DrawingSurfaceTest, OutlinesLinesAndTransparentColours) {
  Surface drawn;
  const PenDesc pen{56, kPenSolid, 1, kRedValue};
  // Width and height 2 give a 3 x 3 ring over pixels 0 to 2, with (1, 1) left white.
  drawn.surface->DrawRectangleOutline(pen, {0, 0, 2, 2});
  drawn.surface->DrawLine(pen, {5, 5}, {9, 5});  // the last point is not drawn
  // No line for a transparent colour or a width below 1; a hollow fill shows nothing.
  drawn.surface->DrawLine({56, kPenSolid, 1, 0xFF000000}, {5, 8}, {9, 8});
  drawn.surface->DrawLine({56, kPenSolid, 0, kRedValue}, {5, 9}, {9, 9});
  const std::vector<std::string> rows = drawn.canvas.Rows(kRedPixel, kBluePixel);
  EXPECT_EQ(rows[0].substr(0, 4), "ooo.");
  EXPECT_EQ(rows[1].substr(0, 4), "o.o.");
  EXPECT_EQ(rows[2].substr(0, 4), "ooo.");
  // From x 5 to x 9 four pixels are set, 5 to 8.
  EXPECT_EQ(rows[5], ".....oooo...");
  EXPECT_EQ(rows[8], "............");
  EXPECT_EQ(rows[9], "............");
}

TEST(DrawingSurfaceTest, PolygonsFillInsideTheirOutline) {
  Surface drawn;
  const DrawPoint square[] = {{2, 2}, {8, 2}, {8, 8}, {2, 8}};
  drawn.surface->DrawPolygon({nullptr, 24, kBrushSolid, 6, kBlueValue, 255}, nullptr, square, 4);
  EXPECT_EQ(drawn.canvas.At(5, 5), kBluePixel);
  EXPECT_EQ(drawn.canvas.At(1, 5), kWhite);
  EXPECT_EQ(drawn.canvas.At(9, 5), kWhite);
  // The same four points are passed with a count of 0, in red: if the count were ignored, the blue
  // centre would change colour.
  drawn.surface->DrawPolygon({nullptr, 24, kBrushSolid, 6, kRedValue, 255}, nullptr, square, 0);
  EXPECT_EQ(drawn.canvas.At(5, 5), kBluePixel) << "no points, nothing drawn";
}

TEST(DrawingSurfaceTest, PixelsAreWrittenAndReadInTheBitmapsRows) {
  Surface drawn;
  // A pixel takes its colour from the pen description; there is no brush in this call.
  drawn.surface->DrawPixel({56, kPenSolid, 1, kBlueValue}, {3, 4});
  drawn.surface->DrawPixel({56, kPenSolid, 1, kRedValue}, {kSide, 0});  // outside: nothing
  drawn.surface->DrawPixel({56, kPenNone, 1, kRedValue}, {4, 4});      // no pen: nothing
  EXPECT_EQ(drawn.canvas.At(3, 4), kBluePixel);
  EXPECT_EQ(drawn.canvas.At(4, 4), kWhite);
  uint8_t bgra[4];
  ASSERT_TRUE(drawn.surface->bGetPixel({3, 4}, bgra));
  // The bytes come in memory order: blue, green, red, then a fourth that reads 255 although the
  // colour value's top byte is 0.
  EXPECT_EQ(bgra[0], 255);  // blue
  EXPECT_EQ(bgra[1], 0);
  EXPECT_EQ(bgra[2], 0);
  EXPECT_EQ(bgra[3], 255);
  // Each edge is tried separately because a missed check would still compute an index. By the
  // formula in At, (-1, 0) gives 11 * 12 - 1 = 131, a real pixel at the end of the next row, while
  // (0, -1) gives 144, one past the last.
  struct Row {
    DrawPoint point;
    bool inside;
  } const rows[] = {{{0, 0}, true}, {{kSide - 1, kSide - 1}, true}, {{kSide, 0}, false}, {{0, kSide}, false},
                    {{-1, 0}, false}, {{0, -1}, false}};
  for (const Row& row : rows) EXPECT_EQ(drawn.surface->bGetPixel(row.point, bgra), row.inside) << row.point.x;
}

TEST(DrawingSurfaceTest, AnUnattachedSurfaceDrawsNothingAndClipsNarrow) {
  CDrawingSurface* loose = CDrawingSurface::pCreate();
  // Filled with ones; only the returned false says that there is no pixel to read.
  uint8_t bgra[4] = {1, 1, 1, 1};
  loose->DrawLine({}, {0, 0}, {5, 5});
  EXPECT_FALSE(loose->bGetPixel({0, 0}, bgra));
  EXPECT_FALSE(loose->bAttach(nullptr));
  EXPECT_EQ(loose->GetTarget(), nullptr);
  EXPECT_EQ(loose->nQueryB(), 255);
  EXPECT_EQ(loose->Release(), 0);

  Surface drawn;
  // The clip belongs to the saved state, so the save has to come before it and the restore after
  // the drawing.
  drawn.surface->SaveState();
  drawn.surface->Clip({0, 0, 3, 3}, 2);
  // The fill asks for pixels 0 to 5 each way, but the clip lets 0 to 2 through: (2, 2) is the last
  // one inside and (3, 3) the first one outside.
  drawn.surface->DrawRectangle({nullptr, 24, kBrushSolid, 6, kBlueValue, 255}, nullptr, {0, 0, 6, 6});
  drawn.surface->RestoreState();
  EXPECT_EQ(drawn.canvas.At(2, 2), kBluePixel);
  EXPECT_EQ(drawn.canvas.At(3, 3), kWhite) << "clipped";
  // Lies wholly outside the earlier 3 x 3 clip, so it can only show if the restore removed that
  // clip.
  drawn.surface->DrawRectangle({nullptr, 24, kBrushSolid, 6, kBlueValue, 255}, nullptr, {4, 4, 2, 2});
  EXPECT_EQ(drawn.canvas.At(5, 5), kBluePixel) << "the clip went with the restored state";
}

TEST(DrawingSurfaceTest, TrianglesCopiesRoundOutlinesAndResolution) {
  const DrawPoint triangle[3] = {{0, 0}, {11, 0}, {0, 11}};
  const uint32_t colours[3] = {kRedValue, kRedValue, kBlueValue};
  {
    Surface averaged;
    // Without a gradient entry the triangle is filled with one flat colour, the average of its
    // three corners.
    averaged.surface->SetGradientFillEntry(nullptr);
    averaged.surface->FillTriangleGradient(triangle, colours);
    // Red is 2 * 255 / 3 = 170 = 0xAA and blue is 255 / 3 = 85 = 0x55. The point (10, 10) lies
    // beyond the slanted edge x + y = 11.
    EXPECT_EQ(averaged.canvas.At(2, 2), 0xAA0055u) << "two reds and a blue, each channel / 3";
    EXPECT_EQ(averaged.canvas.At(10, 10), kWhite);
  }
  {
    Surface shaded;
    shaded.surface->FillTriangleGradient(triangle, colours);
    EXPECT_GT(shaded.canvas.At(0, 0) >> 16, 200u) << "red at its corner";
    // (0, 9) is 9/11 of the way from the red corner to the blue one, about 208 of 255; the bound
    // leaves room for rounding.
    EXPECT_GT(shaded.canvas.At(0, 9) & 0xFF, 150u) << "blue towards its corner";
    EXPECT_EQ(shaded.canvas.At(10, 10), kWhite);
  }
  Surface target, source;
  source.surface->DrawRectangle({nullptr, 24, kBrushSolid, 6, kBlueValue, 255}, nullptr, {0, 0, 3, 3});
  CDCTarget* from = new CDCTarget(source.canvas.dc);
  // Source point (1, 1) lands on (5, 5), so target (6, 6) shows source (2, 2), the last blue
  // pixel, and (7, 7) shows (3, 3).
  target.surface->CopyAreaDefault(from, {1, 1}, {5, 5, 3, 3}, 0);
  // Reaching 0 shows that the copy kept no reference to the source target.
  EXPECT_EQ(from->Release(), 0);
  EXPECT_EQ(target.canvas.At(5, 5), kBluePixel);
  EXPECT_EQ(target.canvas.At(6, 6), kBluePixel);
  EXPECT_EQ(target.canvas.At(7, 7), kWhite) << "(3, 3) of the source is white";
  target.surface->DrawRoundRectOutline({56, kPenSolid, 1, kRedValue}, {0, 0, 5, 5}, 2);
  EXPECT_EQ(target.canvas.At(2, 0), kRedPixel);
  EXPECT_EQ(target.canvas.At(2, 2), kWhite) << "hollow inside";
  EXPECT_EQ(CDrawingSurface::nGetMirrorMode(target.canvas.dc), 0);
  // The resolution depends on the device, so only its sign can be checked.
  EXPECT_GE(target.surface->dPixelsPerMillimetre(true), 0.0);
}

}  // namespace

// What another component holds: the gate's surface, reached only through
// the shared interface.
TEST(DrawingSurfaceTest, OtherComponentsDrawThroughTheSharedInterface) {
  Canvas canvas;
  CDrawingFactory gate;
  ISurface* surface = gate.pCreateSurfaceOnDc(canvas.dc, 0);
  ASSERT_NE(surface, nullptr);
  ISurfaceCount* face = surface;
  // Equal addresses need ISurfaceCount to be the first base of ISurface, so that a holder of
  // either pointer sees the same object.
  EXPECT_EQ(static_cast<void*>(face), static_cast<void*>(surface)) << "the count face begins the surface";
  surface->DrawRectangle({nullptr, 24, kBrushSolid, 6, kRedValue, 255}, nullptr, {1, 1, 3, 2});
  EXPECT_EQ(canvas.At(1, 1), kRedPixel);
  EXPECT_EQ(canvas.At(3, 2), kRedPixel);
  EXPECT_EQ(canvas.At(4, 1), kWhite) << "a fill covers the width, no more";
  surface->SaveState();
  surface->Clip({0, 0, 2, 2}, 2);
  // Paints over the red left by the first fill, so blue at (1, 1) shows that drawing inside the
  // clip still works.
  surface->DrawRectangle({nullptr, 24, kBrushSolid, 6, kBlueValue, 255}, nullptr, {0, 0, 6, 6});
  surface->RestoreState();
  EXPECT_EQ(canvas.At(1, 1), kBluePixel);
  EXPECT_EQ(canvas.At(3, 3), kWhite) << "clipped";
  surface->DrawRectangle({nullptr, 24, kBrushSolid, 6, kBlueValue, 255}, nullptr, {3, 3, 1, 1});
  EXPECT_EQ(canvas.At(3, 3), kBluePixel) << "the clip went with the restored state";
  surface->DrawLine({56, kPenSolid, 1, kRedValue}, {0, 8}, {4, 8});
  EXPECT_EQ(canvas.At(2, 8), kRedPixel);

  IDrawingFont* font = surface->CreateFont();
  ASSERT_NE(font, nullptr);
  // The caller holds the font's only reference and has to release it.
  EXPECT_EQ(font->Release(), 0);
  EXPECT_EQ(surface->ToDeviceColour(kRedValue), kRedValue);
  EXPECT_EQ(surface->bQueryA(), 1);
  EXPECT_EQ(surface->nQueryB(), 255);
  EXPECT_EQ(surface->GetImageFilterText(), nullptr) << "no image component here";
  EXPECT_EQ(face->Release(), 0) << "the last release through the face frees the surface";
}

TEST(DrawingSurfaceTest, AttachingToAnOwnerAddsAReferenceOfItsOwn) {
  Canvas canvas;
  CDrawingSurface* surface = CDrawingSurface::pCreate();
  ISurface* shared = surface;
  EXPECT_FALSE(shared->bAttach(nullptr));
  CDCTarget* owner = new CDCTarget(canvas.dc);
  // Unlike bAttachTarget, which takes over the caller's reference, bAttach adds one: the count
  // goes from 1 to 2 and the caller still has to release its own.
  ASSERT_TRUE(shared->bAttach(owner));
  shared->DrawPixel({56, kPenSolid, 1, kRedValue}, {2, 2});
  EXPECT_EQ(canvas.At(2, 2), kRedPixel);
  EXPECT_EQ(owner->Release(), 1) << "the surface holds its own reference";
  shared->DrawShapeDefault({56, kPenSolid, 1, kRedValue}, {4, 4, 4, 4}, {4, 4}, {8, 8});
  EXPECT_EQ(canvas.At(5, 5), kWhite) << "segments are not drawn here";
  // Frees the surface and with it the last reference to the owner, while the canvas is still
  // alive.
  EXPECT_EQ(surface->Release(), 0);
}
