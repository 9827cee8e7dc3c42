#include "controls/standard/image/ImagePainter.h"

#include <algorithm>

#include "controls/appearance/base/PaintTarget.h"
#include "controls/appearance/markup/CaptionRenderer.h"
#include "controls/appearance/text/TextPainter.h"
#include "controls/standard/image/ImageField.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

void CImagePainter::Paint(const SPaintTarget& paint) noexcept {
  // No picture animation is kept in a buffer: the picture is drawn directly.
  DrawPicture(paint);
}

CImageInterface* CImagePainter::pImagePart() const noexcept { return field_.pImage(); }

void CImagePainter::DrawPicture(const SPaintTarget& paint) noexcept {
  if (!paint.dc) return;
  if (!field_.pImage()) return DrawMarkup(paint);
  const int32_t width = field_.nClientWidth, height = field_.nClientHeight;
  const gdi::Rect target{paint.x, paint.y, paint.x + width, paint.y + height};
  ui::Rect clip{target.left, target.top, target.right, target.bottom};
  if (paint.x == 0 && paint.y == 0) {
    ui::Rect box{};
    gdi::ClipBox(paint.dc, &box);
    clip = {std::max(box.left, clip.left), std::max(box.top, clip.top), std::min(box.right, clip.right),
            std::min(box.bottom, clip.bottom)};
  }
  if (clip.right <= clip.left || clip.bottom <= clip.top) return;
  field_.DrawImage(paint.dc, target, clip);
}

void CImagePainter::DrawMarkup(const SPaintTarget& paint) noexcept {
  const std::u16string& text = field_.imageName;
  if (text.find(kMarkupEscape) == std::u16string::npos) return;
  const ui::Rect area{0, 0, field_.nClientWidth, field_.nClientHeight};
  const int32_t saved = gdi::SaveDc(paint.dc);
  gdi::IntersectClipRect(paint.dc, paint.x, paint.y, paint.x + area.right, paint.y + area.bottom);
  CTextPainter(field_.CaptionStyle()).DrawMarkupText(paint, text, field_.nGetWindowDpi(), area, false, field_.pWindow);
  gdi::RestoreDc(paint.dc, saved);
}
