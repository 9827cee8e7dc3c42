/*
 * Reads the colour of a pixel through the destination's surface, and its opacity through a pixel
 * lock unless the destination has a window. ImageAccess holds the lock and the working picture,
 * and releases both when it is destroyed, so pointers taken from it must not be used after that.
 */
#include "drawing/functions/PixelFunctions.h"

#include "common/component/DrawingInterfaces.h"
#include "drawing/pictures/PictureInterface.h"
#include "drawing/state/DrawingSettings.h"
#include "drawing/surface/DrawingSurface.h"

namespace {

constexpr uint32_t kSurfaceBits = 32;
constexpr uint32_t kWorkingPictureFlags = 1024;

// The destination's surface (one reference), or null.
CDrawingSurface* pSurfaceOf(IDrawingDestination& destination) noexcept {
  CDrawingSettings* settings = pSettingsOf(destination);
  return settings ? static_cast<CDrawingSurface*>(destination.pGetSurface(settings->nFlags(), kSurfaceBits)) : nullptr;
}

}  // namespace

ImageAccess::ImageAccess(IDrawingDestination& destination) noexcept : m_destination(destination) {
  m_lock = static_cast<IPictureLock*>(destination.pGetPixelLock());
  // Asked for even when the destination has a lock of its own, because pPicture and Commit rely on
  // it.
  m_picture = static_cast<IPicture*>(destination.pGetWorkingPicture(kWorkingPictureFlags, kSurfaceBits, 0));
  if (m_picture && !m_lock) m_lock = m_picture->LockPixels(nullptr, 0);
}

ImageAccess::~ImageAccess() {
  // The lock may have been taken from the picture, so it is let go before it.
  if (m_lock) m_lock->Release();
  if (m_picture) m_picture->Release();
}

void ImageAccess::Commit() noexcept {
  // The reference stays with this object; the destructor still releases it.
  if (m_picture) m_destination.GiveBackPicture(m_picture);
}

int32_t nPixelColour(IDrawingDestination* destination, int32_t x, int32_t y) noexcept {
  CDrawingSurface* surface = destination ? pSurfaceOf(*destination) : nullptr;
  if (!surface) return 0;
  uint8_t bgra[4] = {};
  const bool read = surface->bGetPixel({x, y}, bgra);
  // The pixel is already in the local bytes, so the surface can go before the answer is built,
  // whether or not the read worked.
  surface->Release();
  return read ? int32_t(bgra[2] | bgra[1] << 8 | uint32_t(bgra[0]) << 16) : 0;
}

int32_t nPixelOpacity(IDrawingDestination* destination, int32_t x, int32_t y) noexcept {
  if (!destination) return -1;
  if (destination->hWindow()) {
    CDrawingSurface* surface = pSurfaceOf(*destination);
    if (!surface) return 255;
    const int32_t opacity = surface->nQueryB();
    surface->Release();
    return opacity;
  }
  const ImageAccess access(*destination);
  // Preset to opaque, so the answer is 255 when there is no lock.
  uint8_t pixel[4] = {0, 0, 0, 255};
  if (IPictureLock* lock = access.pLock()) {
    lock->bLock();
    lock->bGetLockedPixel({x, y}, pixel);
    lock->Unlock();
  }
  return pixel[3];
}

void FillAreaFunction(IDrawingDestination* destination) noexcept {
  if (!destination) return;
  ImageAccess access(*destination);
  access.Commit();
}
