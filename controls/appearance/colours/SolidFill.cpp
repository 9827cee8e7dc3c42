#include "controls/appearance/colours/SolidFill.h"

#include "controls/appearance/colours/Shades.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"

namespace gdi = platform::gdi;

void FillSolidRect(gdi::Hdc dc, const gdi::Rect& rect, uint32_t colour) noexcept {
  const uint32_t rgb = nColourToRgb(colour);
  if (rgb == kNothingToPaint || rect.right <= rect.left || rect.bottom <= rect.top) return;
  const gdi::Hgdi brush = gdi::CreateSolidBrush(rgb);
  gdi::FillRect(dc, rect, brush);
  gdi::DeleteObject(brush);
}
