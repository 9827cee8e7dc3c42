// The surface's picture drawings: each hands the picture this surface.
#include "drawing/pictures/PictureInterface.h"
#include "drawing/surface/DrawingSurface.h"
#include "drawing/surface/ImageFrameDrawer.h"

namespace {

PictureRect ToPicture(const DrawRect& r) noexcept { return {r.x, r.y, r.width, r.height}; }

void DrawAt(CDrawingSurface* surface, IPicture* picture, const DrawRect* rect, int32_t flag) noexcept {
  if (!picture) return;
  const PictureRect place = rect ? ToPicture(*rect) : PictureRect{};
  picture->DrawAt(surface, rect ? &place : nullptr, flag);
}

}  // namespace

void CDrawingSurface::DrawPictureAt(IPicture* picture, const DrawRect* rect) noexcept { DrawAt(this, picture, rect, 0); }

void CDrawingSurface::DrawPictureAt2(IPicture* picture, const DrawRect* rect) noexcept { DrawAt(this, picture, rect, 1); }

void CDrawingSurface::DrawPictureParts(IPicture* picture, CImageSettings* settings, const DrawRect* source,
                                       const DrawRect& destination, const DrawRect* clip) noexcept {
  if (!picture) return;
  const PictureRect target = ToPicture(destination);
  const PictureRect from = source ? ToPicture(*source) : PictureRect{};
  const PictureRect within = clip ? ToPicture(*clip) : PictureRect{};
  picture->DrawWithSettings(this, settings, &target, source ? &from : nullptr, clip ? &within : nullptr);
}

void CDrawingSurface::DrawPicturePart(IPicture* picture, CImageSettings* settings, const DrawRect& source,
                                      const DrawRect& destination) noexcept {
  DrawPictureParts(picture, settings, &source, destination, nullptr);
}

void CDrawingSurface::DrawPictureWith(IPicture* picture, CImageSettings* settings,
                                      const DrawRect& destination) noexcept {
  DrawPictureParts(picture, settings, nullptr, destination, nullptr);
}

void CDrawingSurface::DrawPictureFrame(IPicture* picture, CImageSettings* settings, const FrameDesc& frame,
                                       const DrawRect& destination, const DrawRect* cell) noexcept {
  if (!picture) return;
  CImageFrameDrawer drawer(picture, settings, frame, cell);
  drawer.Draw(*this, destination);
}
