// The off-screen painting records: a bitmap selected into a memory context
// and given back, and a double buffer that copies a rectangle of its
// target in and out, or buffers nothing when it has no room.
#include <gtest/gtest.h>

#include "controls/appearance/utilities/Offscreen.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/ui/Paint.h"

namespace {

namespace gdi = platform::gdi;
namespace ui = platform::ui;

// GDI colours hold red in the lowest byte, so 0x0000FF is red and not blue.
constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00FF00;
constexpr int32_t kTooWide = 1000000;  // no bitmap this wide and high can be made

TEST(Offscreen, ABitmapIsSelectedAndGivenBack) {
  const gdi::Hdc screen = ui::ClientDc(0);
  COffscreen offscreen;
  offscreen.hDc = gdi::CreateMemoryDc(screen);
  ASSERT_NE(offscreen.hDc, 0u);
  // A failed bitmap leaves the handle at 0 and the memory context usable, so the next call can try
  // again with a smaller size.
  EXPECT_FALSE(offscreen.bCreateBitmap(screen, kTooWide, kTooWide));
  EXPECT_EQ(offscreen.hBitmap, 0u);
  ASSERT_TRUE(offscreen.bCreateBitmap(screen, 8, 4));
  ui::ReleaseDc(0, screen);
  EXPECT_EQ(offscreen.nWidth, 8);
  // Pixel 7, 3 is the last one of an 8 x 4 bitmap, so it holds a colour only if the full size was
  // made.
  gdi::SetPixel(offscreen.hDc, 7, 3, kRed);
  EXPECT_EQ(gdi::GetPixel(offscreen.hDc, 7, 3), kRed) << "drawn into the bitmap";
  // Reset clears the field, so the handle is kept here to ask afterwards whether the object still
  // exists; type 0 means it does not.
  const gdi::Hgdi bitmap = offscreen.hBitmap;
  offscreen.Reset();
  EXPECT_EQ(offscreen.hDc, 0u);
  EXPECT_EQ(offscreen.nWidth, 0);
  EXPECT_EQ(gdi::ObjectType(bitmap), 0u) << "the bitmap is deleted";
}

TEST(DoubleBuffer, ItCopiesItsRectangleInAndOutOrBuffersNothing) {
  const gdi::Hdc screen = ui::ClientDc(0);
  COffscreen target;
  target.hDc = gdi::CreateMemoryDc(screen);
  ASSERT_TRUE(target.bCreateBitmap(screen, 20, 10));
  ui::ReleaseDc(0, screen);
  struct Row {
    const char* what;
    int32_t left, top, right, bottom;
    bool buffered;
  } rows[] = {{"a rectangle of the target", 4, 2, 14, 8, true},
              {"an empty rectangle", 4, 2, 4, 8, false},
              {"no room for the bitmap", 0, 0, kTooWide, kTooWide, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Set anew for each row. Seen from a rectangle that starts at 4, 2, this pixel is 1, 1 in the
    // buffer.
    gdi::SetPixel(target.hDc, 5, 3, kRed);
    CDoubleBuffer buffer;
    // The target and the edges have to be in place before bCreate, which takes the size of its
    // bitmap from them.
    buffer.hTarget = target.hDc;
    buffer.left = row.left, buffer.top = row.top, buffer.right = row.right, buffer.bottom = row.bottom;
    EXPECT_EQ(buffer.bCreate(), row.buffered);
    EXPECT_EQ(buffer.hDc != 0, row.buffered) << "a failed bitmap leaves no memory context";
    // A buffer that was not made has no context to draw in, so the copying below is only for the
    // first row.
    if (!row.buffered) continue;
    buffer.CaptureTarget();
    EXPECT_EQ(gdi::GetPixel(buffer.hDc, 1, 1), kRed) << "the target's pixel at (5, 3)";
    // Buffer pixel 2, 1 lands at 4 + 2 = 6, 2 + 1 = 3 in the target.
    gdi::SetPixel(buffer.hDc, 2, 1, kGreen);
    buffer.CopyToTarget();
    EXPECT_EQ(gdi::GetPixel(target.hDc, 6, 3), kGreen) << "back at the rectangle's top left";
    const gdi::Hgdi bitmap = buffer.hBitmap;
    buffer.Release();
    EXPECT_EQ(buffer.hDc, 0u);
    EXPECT_EQ(gdi::ObjectType(bitmap), 0u);
  }
  target.Release();
}

}  // namespace
