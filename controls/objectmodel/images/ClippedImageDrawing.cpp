/*
 * Places an image at a target rectangle and draws it once under a temporarily narrowed clip.
 */
#include "controls/objectmodel/images/ClippedImageDrawing.h"

#include "common/component/ImageInterfaces.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"

void DrawImageClipped(CImageInterface* image, platform::ui::Hdc dc, const platform::ui::Rect& target,
                      const platform::ui::Rect& clip) noexcept {
  namespace gdi = platform::gdi;
  const gdi::Rect destination{target.left, target.top, target.right, target.bottom};
  image->SetDestRect(&destination);
  const int32_t saved = gdi::SaveDc(dc);
  // Intersecting can only shrink the clip, so a limit the caller set earlier still holds.
  gdi::IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
  image->bDraw(dc);
  gdi::RestoreDc(dc, saved);
}
