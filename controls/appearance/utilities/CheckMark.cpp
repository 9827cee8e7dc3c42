/*
 * Recolours the system's check mark by raster operations on three memory bitmaps of the target's
 * size. One keeps the drawing and collects the result, the second becomes the coloured mark, and
 * the third supplies solid colours. Nothing reaches the target before the last copy.
 */
#include "controls/appearance/utilities/CheckMark.h"

#include "controls/appearance/colours/Shades.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/RasterOps.h"

namespace gdi = platform::gdi;
using platform::ui::Hdc;

namespace {

// A memory device context with a bitmap of the size, both deleted with it.
class Canvas {
 public:
  // The bitmap is made like the target and not like dc_, because a new memory context holds a
  // monochrome bitmap.
  Canvas(Hdc like, int32_t width, int32_t height) noexcept
      : dc_(gdi::CreateMemoryDc(like)), bitmap_(gdi::CreateCompatibleBitmap(like, width, height)) {
    previous_ = gdi::SelectObject(dc_, bitmap_);
  }
  ~Canvas() {
    // The bitmap must leave the context before it is deleted, as GDI does not delete a selected
    // one.
    gdi::SelectObject(dc_, previous_);
    gdi::DeleteObject(bitmap_);
    gdi::DeleteDc(dc_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  Hdc dc() const noexcept { return dc_; }
  void Fill(int32_t width, int32_t height, uint32_t colour) const noexcept {
    const gdi::Hgdi brush = gdi::CreateSolidBrush(nColourToRgb(colour));
    gdi::FillRect(dc_, {0, 0, width, height}, brush);
    gdi::DeleteObject(brush);
  }

 private:
  Hdc dc_;
  gdi::Hgdi bitmap_, previous_ = 0;
};

}  // namespace

void DrawColouredCheckMark(Hdc dc, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t markColour,
                           uint32_t backColour) noexcept {
  const int32_t width = right - left, height = bottom - top;
  if (width <= 0 || height <= 0) return;
  const Canvas a(dc, width, height), b(dc, width, height), c(dc, width, height);
  gdi::DrawFrameControl(a.dc(), {0, 0, width, height}, gdi::DFC_BUTTON, gdi::DFCS_BUTTONCHECK | gdi::DFCS_CHECKED);
  gdi::Blit(b.dc(), 0, 0, width, height, a.dc(), 0, 0, gdi::SRCCOPY);
  const bool transparent = bIsTransparentColour(backColour);
  if (!transparent) {
    c.Fill(width, height, backColour);
    // White AND the background colour gives that colour, while black pixels stay black.
    gdi::Blit(a.dc(), 0, 0, width, height, c.dc(), 0, 0, gdi::SRCAND);
  }
  c.Fill(width, height, markColour);
  // SRCERASE computes source AND NOT destination: black pixels take the mark colour and white ones
  // turn black, ready for the OR below.
  gdi::Blit(b.dc(), 0, 0, width, height, c.dc(), 0, 0, gdi::SRCERASE);
  gdi::Blit(a.dc(), 0, 0, width, height, b.dc(), 0, 0, gdi::SRCPAINT);
  // Without a background colour the white surroundings are still there, and ANDing white leaves
  // the target's pixels as they were.
  gdi::Blit(dc, left, top, width, height, a.dc(), 0, 0, transparent ? gdi::SRCAND : gdi::SRCCOPY);
}
