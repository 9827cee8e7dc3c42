// The disabled look of an image: the picture drawn on magenta into a bitmap
// of its destination size gives a mask of its pure black and pure white
// pixels, which is stamped on the target in the button highlight colour one
// pixel down and right, then in the button shadow colour in place.
#include <cstdint>

#include "images/image/Image.h"
#include "images/readers/PixelBuffer.h"
#include "platform/display/DeviceProfile.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/RasterOps.h"
#include "platform/ui/Metrics.h"

using platform::gdi::Hdc;
using platform::gdi::Hgdi;
using platform::gdi::Rect;

namespace {

constexpr uint32_t kMagenta = 0xFF00FF, kBlack = 0x000000, kWhite = 0xFFFFFF;
// The pattern where the source is set, the target elsewhere.
constexpr uint32_t kPatternWhereSourceSet = 0x00E20746;

// A bitmap selected into a memory context of its own; not ready when either
// cannot be made.
class MemoryBitmap {
 public:
  MemoryBitmap(Hdc compatible, Hgdi bitmap) noexcept : m_bitmap(bitmap) {
    m_dc = bitmap ? platform::gdi::CreateMemoryDc(compatible) : 0;
    if (m_dc) m_old = platform::gdi::SelectObject(m_dc, bitmap);
  }
  ~MemoryBitmap() {
    if (m_dc) {
      platform::gdi::SelectObject(m_dc, m_old);
      platform::gdi::DeleteDc(m_dc);
    }
    if (m_bitmap) platform::gdi::DeleteObject(m_bitmap);
  }
  MemoryBitmap(const MemoryBitmap&) = delete;
  MemoryBitmap& operator=(const MemoryBitmap&) = delete;
  bool bReady() const noexcept { return m_dc != 0; }
  Hdc hDc() const noexcept { return m_dc; }

 private:
  Hgdi m_bitmap, m_old = 0;
  Hdc m_dc = 0;
};

// The mask: set where the drawn picture is pure black or pure white.
bool bBuildMask(const MemoryBitmap& picture, const MemoryBitmap& mask, int32_t width, int32_t height) noexcept {
  using namespace platform::gdi;
  SetBackColour(picture.hDc(), kBlack);
  const bool black = Blit(mask.hDc(), 0, 0, width, height, picture.hDc(), 0, 0, SRCCOPY);
  SetBackColour(picture.hDc(), kWhite);
  return black && Blit(mask.hDc(), 0, 0, width, height, picture.hDc(), 0, 0, SRCPAINT);
}

// The mask stamped on the target at (x, y) in a system colour.
bool bStamp(Hdc dc, const MemoryBitmap& mask, int32_t x, int32_t y, int32_t width, int32_t height,
            int32_t colourIndex) noexcept {
  using namespace platform::gdi;
  const Hgdi old = SelectObject(dc, platform::ui::SystemColourBrush(colourIndex));
  const bool stamped = Blit(dc, x, y, width, height, mask.hDc(), 0, 0, kPatternWhereSourceSet);
  SelectObject(dc, old);
  return stamped;
}

}  // namespace

bool CImage::DrawDisabled(Hdc dc) noexcept {
  using namespace platform::gdi;
  const int64_t width = int64_t(m_dest.right) - m_dest.left, height = int64_t(m_dest.bottom) - m_dest.top;
  if (!dc || width <= 0 || height <= 0 || uint64_t(width) * uint64_t(height) * 4 > images::kMaximumPixelBytes)
    return false;
  const int32_t w = int32_t(width), h = int32_t(height);
  const MemoryBitmap picture(dc, CreateCompatibleBitmap(dc, w, h));
  const MemoryBitmap mask(dc, CreateBitmap(w, h, 1, 1, nullptr));
  if (!picture.bReady() || !mask.bReady()) return false;
  const Hgdi fill = CreateSolidBrush(kMagenta);
  FillRect(picture.hDc(), Rect{0, 0, w, h}, fill);
  DeleteObject(fill);

  // The picture drawn at (0, 0), its rectangles and owner words put back after.
  const Rect dest = m_dest, clip = m_clip;
  const int32_t owner1 = m_ownerWords[0], owner2 = m_ownerWords[1];
  const Rect moved{0, 0, w, h};
  SetDestRect(&moved);
  SetClipRectOwnerless(&moved);
  const bool drawn = bDraw(picture.hDc());
  SetDestRect(&dest);
  SetClipRect(&clip, owner1, owner2);
  if (!drawn || !bBuildMask(picture, mask, w, h)) return false;

  const ColourRef text = SetTextColour(dc, kBlack), back = SetBackColour(dc, kWhite);
  const bool stamped =
      bStamp(dc, mask, dest.left + 1, dest.top + 1, w, h, platform::display::COLOR_BTNHIGHLIGHT) &&
      bStamp(dc, mask, dest.left, dest.top, w, h, platform::display::COLOR_BTNSHADOW);
  SetTextColour(dc, text);
  SetBackColour(dc, back);
  return stamped;
}
