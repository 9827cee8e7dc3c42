/*
 * Copies a picture part by getting the source's working picture and the target's surface, then
 * drawing one onto the other with a display mode chosen from the rectangles. Sizes of -1 are
 * resolved first, because the choice of mode compares real sizes. The picture, the surface and the
 * settings object are each released before the function returns.
 */
#include "drawing/functions/CopyImageFunction.h"

#include "common/component/DrawingInterfaces.h"
#include "common/component/ImageInterfaces.h"
#include "drawing/pictures/PictureInterface.h"
#include "drawing/state/DrawingSettings.h"
#include "drawing/surface/DrawingSurface.h"

namespace {

constexpr uint32_t kSourcePictureFlags = 256;
constexpr uint32_t kBits = 32;
constexpr uint32_t kAtItsSize = 1;
constexpr uint32_t kStretchedPart = 0x200003;

}  // namespace

bool bCopyImage(CImageFactory* factory, IDrawingDestination* source, IDrawingDestination* target,
                const CopyRects& rects) noexcept {
  if (!factory || !source || !target) return false;
  auto* picture = static_cast<IPicture*>(source->pGetWorkingPicture(kSourcePictureFlags, kBits, 0));
  CDrawingSettings* targetSettings = pSettingsOf(*target);
  // A target without settings is still drawn to, with flags 0.
  auto* surface = static_cast<CDrawingSurface*>(target->pGetSurface(targetSettings ? targetSettings->nFlags() : 0, kBits));
  // Settings are created only when both picture and surface exist, so the one test below covers
  // all three.
  CImageSettings* settings = picture && surface ? factory->CreateSettings() : nullptr;
  bool copied = false;
  if (settings) {
    DrawRect from{rects.source[0], rects.source[1], rects.source[2], rects.source[3]};
    DrawRect to{rects.target[0], rects.target[1], rects.target[2], rects.target[3]};
    // Only -1 is replaced; other values, 0 included, are used as given.
    if (from.width == -1) from.width = picture->nCellWidth();
    if (from.height == -1) from.height = picture->nCellHeight();
    if (to.width == -1) to.width = target->nWidth();
    if (to.height == -1) to.height = target->nHeight();
    // With default rectangles, a 100 by 50 picture goes at its size into a 100 by 50 target, but
    // is stretched into one of 200 by 100.
    const bool whole = from.x == 0 && from.y == 0 && from.width == picture->nCellWidth() &&
                       from.height == picture->nCellHeight();
    const bool same = to.x == from.x && to.y == from.y && to.width == from.width && to.height == from.height;
    settings->SetDisplayMode(whole && same ? kAtItsSize : kStretchedPart);
    surface->DrawPicturePart(picture, settings, from, to);
    target->Refresh(nullptr, 1);
    settings->Release();
    copied = true;
  }
  // These releases stand outside the block because one object may have been obtained without the
  // other.
  if (surface) surface->Release();
  if (picture) picture->Release();
  return copied;
}
