// A tab drawn from the tab image: the cell of the tab's state, drawn
// through the drawing interface in the way the image and the display ask.
#include <algorithm>

#include "common/component/DrawingSurfaceInterface.h"
#include "controls/appearance/tabs/TabAppearance.h"
#include "controls/lists/companions/PaintContext.h"
#include "controls/lists/tabs/Tab.h"
#include "controls/lists/tabs/painter/TabPainter.h"
#include "drawing/surface/ImageFrameDrawer.h"

namespace ui = platform::ui;

namespace {

DrawRect ToDrawRect(const ui::Rect& rect) { return {rect.left, rect.top, rect.Width(), rect.Height()}; }

}  // namespace

// The resolution the image was drawn for: 192 for an image too low for a
// caption line on a high-resolution display, else the tab's reference.
CTabPainter::TabImageWay CTabPainter::nTabImageWay() noexcept {
  const int32_t resolution = tab_->bTwoLineImage ? CTab::kTwoLineImageDpi : tab_->nTabHeightReference;
  const bool stretch = tab_->bStretchTabImage();
  if (resolution != CTab::kImageReferenceDpi && !stretch) return kScaledImage;
  if (tab_->bLineBreak || stretch || resolution == CTab::kTwoLineImageDpi) return kStretchedImage;
  return kPlainImage;
}

// The tab image holds its states side by side, as many as its settings
// count; a state past them shows the last.
DrawRect CTabPainter::TabImageCell() noexcept {
  const CTabAppearance& look = tab_->Look();
  const int32_t cells = std::max(1, look.TabImageSettings.nCells1);
  const int32_t width = look.TabImageSize.width / cells;
  const int32_t cell = std::clamp(look.TabImageSettings.nCurrentCell, 0, cells - 1);
  return {cell * width, 0, width, look.TabImageSize.height};
}

// Scaled: the corners of the tab appearance's margins grow by the
// resolution's ratio to 96 and the rest stretches between them.
// Stretched: a tab that is not selected is widened by the strip inset at
// both ends along the strip. Plain: the cell over the tab's rectangle.
void CTabPainter::DrawTabImage(CPaintContext& context, const ui::Rect& rect, bool selected) noexcept {
  ISurface* surface = context.pGetDrawingInterface();
  IPicture* image = tab_->Look().pTabImage;
  if (!surface || !image) return;
  tab_->ShowTabImageState(nImageState(selected));
  const DrawRect cell = TabImageCell();
  ui::Rect target = context.Moved(rect);
  switch (nTabImageWay()) {
    case kScaledImage: {
      const int32_t resolution = tab_->bTwoLineImage ? CTab::kTwoLineImageDpi : tab_->nTabHeightReference;
      const double scale = double(resolution) / CTab::kImageReferenceDpi;
      const CTabAppearance& look = tab_->Look();
      FrameDesc frame{look.nHorizontalMargin, look.nHorizontalMargin, look.nVerticalMargin, look.nVerticalMargin,
                      0, 0, 0, {1, 1, 1, 1, 1, 1, 1, 1, 1}, 0, -1, scale, scale};
      surface->DrawPictureFrame(image, nullptr, frame, ToDrawRect(target), &cell);
      return;
    }
    case kStretchedImage:
      if (!selected) {
        const int32_t inset = tab_->nStripInset();
        if (tab_->nOrientation == CTab::kLeft || tab_->nOrientation == CTab::kRight) target.top -= inset, target.bottom += inset;
        else target.left -= inset, target.right += inset;
      }
      break;
    case kPlainImage: break;
  }
  surface->DrawPicturePart(image, nullptr, cell, ToDrawRect(target));
}
