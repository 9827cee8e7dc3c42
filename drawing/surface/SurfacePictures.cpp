// The surface's pictures: drawings hand the picture this surface; new
// pictures and the image formats' texts come from the component.
#include "common/component/ImageInterfaces.h"
#include "drawing/pictures/PictureInterface.h"
#include "drawing/surface/DrawingSurface.h"
#include "drawing/surface/ImageFrameDrawer.h"
#include "drawing/surface/SurfaceServices.h"

namespace {

PictureRect ToPicture(const DrawRect& r) noexcept { return {r.x, r.y, r.width, r.height}; }

// Shared by DrawPictureAt and DrawPictureAt2, which differ only in the flag, 0 or 1. The converted
// rectangle is a local, so its address is good only during the call; a missing rectangle is passed
// on as null, not as an empty one.
void DrawAt(CDrawingSurface* surface, IPicture* picture, const DrawRect* rect, int32_t flag) noexcept {
  if (!picture) return;
  const PictureRect place = rect ? ToPicture(*rect) : PictureRect{};
  picture->DrawAt(surface, rect ? &place : nullptr, flag);
}

// One of the image component's texts (null without the component).
const char16_t* ImageText(const char16_t* (CImageFactory::*text)()) noexcept {
  // The factory comes with one reference, which is given back before the text is returned. An
  // entry used here must therefore return a text that does not depend on that reference.
  auto* reach = CurrentSurfaceServices().imageFactory;
  CImageFactory* factory = reach ? reach() : nullptr;
  if (!factory) return nullptr;
  const char16_t* answer = (factory->*text)();
  factory->Release();
  return answer;
}

}  // namespace

IPicture* CDrawingSurface::CreatePicture() noexcept {
  // The pointer is null while no services are installed. The new picture's reference passes
  // straight to the caller.
  auto* make = CurrentSurfaceServices().newPicture;
  return make ? make(this) : nullptr;
}

const char16_t* CDrawingSurface::GetImageFilterText() noexcept { return ImageText(&CImageFactory::GetOpenFilterText); }

const char16_t* CDrawingSurface::GetImageExtensionList() noexcept {
  return ImageText(&CImageFactory::GetExtensionList);
}

void CDrawingSurface::DrawPictureAt(IPicture* picture, const DrawRect* rect) noexcept { DrawAt(this, picture, rect, 0); }

void CDrawingSurface::DrawPictureAt2(IPicture* picture, const DrawRect* rect) noexcept { DrawAt(this, picture, rect, 1); }

// DrawPicturePart and DrawPictureWith both end here. A missing source or clip stays null for the
// picture, so it can be told from an empty rectangle; the destination is always given.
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
  // The drawer is a local so that its destructor restores the caller's display word and drops the
  // picture reference as soon as the frame is drawn.
  CImageFrameDrawer drawer(picture, settings, frame, cell);
  drawer.Draw(*this, destination);
}
