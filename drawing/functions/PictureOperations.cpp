/*
 * Adjusts, flips, resizes and rotates the image of a destination. The simple operations run
 * through bOnLock, while resizing and rotation hold their own ImageAccess because they need sizes,
 * a colour or the picture besides the lock. A newly made picture is handed over with
 * GiveBackPicture, after which the function drops its own reference.
 */
#include "drawing/functions/PictureOperations.h"

#include <cmath>

#include "common/component/DrawingInterfaces.h"
#include "common/component/ImageInterfaces.h"
#include "drawing/functions/PixelFunctions.h"
#include "drawing/pictures/PictureInterface.h"
#include "drawing/surface/DrawingSurface.h"
#include "drawing/targets/BitmapTarget.h"

namespace {

constexpr uint32_t kPictureForCopy = 1024;
constexpr uint32_t kBits = 32;
constexpr int32_t kOwnVersionForBackground = 4;
constexpr int32_t kBitmapOpaque = 1, kBitmapWithAlpha = 4;
constexpr uint32_t kStretched = 3;

// Truncated towards zero and held to the integers (NaN: 0): the values
// come from the program.
int32_t nTruncated(double value) noexcept {
  // NaN compares false with everything, so it would pass both limits and reach the cast, which is
  // undefined for it. Ordinary values lose their fraction: 2.9 gives 2 and -2.9 gives -2.
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return int32_t(value);
}

// The lock's answer to `operation`, false without a lock.
template <class Operation>
bool bOnLock(IDrawingDestination* destination, Operation operation) noexcept {
  if (!destination) return false;
  const ImageAccess access(*destination);
  IPictureLock* lock = access.pLock();
  // The operation's answer is taken before `access` goes out of scope and releases the lock.
  return lock && operation(*lock) != 0;
}

// A separate copy of the destination's picture, adjusted and given to the
// target.
bool bAdjustCopyInto(IDrawingDestination& destination, int32_t a, int32_t b, int32_t c,
                     IDrawingDestination& target) noexcept {
  auto* picture = static_cast<IPicture*>(destination.pGetPicture(kPictureForCopy, kBits));
  if (!picture) return false;
  IPicture* copy = picture->ConvertForIconAuto(0, 0);
  picture->Release();
  IPictureLock* lock = copy ? copy->LockPixels(nullptr, 0) : nullptr;
  if (lock) {
    lock->Adjust(a, b, c);
    target.GiveBackPicture(copy);
    lock->Release();
  }
  if (copy) copy->Release();
  // After its release the pointer serves only as a flag: true means that the copy could be locked,
  // whatever Adjust answered.
  return lock != nullptr;
}

// The picture drawn at the size over the destination's background colour,
// given to the destination. False when the destination tells no
// background (the lock's resize is used instead).
bool bResizeOverBackground(CImageFactory* factory, IDrawingDestination& destination, IPicture* picture,
                           int32_t width, int32_t height, int32_t displayMode) noexcept {
  uint32_t colour = 0;
  uint8_t alpha = 0;
  if (!factory || !picture || destination.nVersion() <= kOwnVersionForBackground ||
      !destination.bBackground(&colour, &alpha))
    return false;
  factory->AddRef();
  CBitmapTarget* target = CBitmapTarget::pCreate(width, height, alpha ? kBitmapWithAlpha : kBitmapOpaque, factory);
  CDrawingSurface* surface = target ? CDrawingSurface::pCreate() : nullptr;
  CImageSettings* settings = surface ? factory->CreateSettings() : nullptr;
  if (target) target->AddRef();  // kept for its picture once the surface has it
  // The settings are null whenever the target or the surface is, so testing them first covers all
  // three creations and keeps the attach from running on a null surface.
  if (!settings || !surface->bAttachTarget(target)) {
    if (settings) settings->Release();
    if (surface) surface->Release();
    if (target) target->Release();
    return false;
  }
  const DrawRect whole{0, 0, width, height};
  // A background with alpha 0 is not painted; the target was then created as kBitmapOpaque.
  if (alpha) {
    BrushDesc brush;
    brush.colour = colour;
    brush.alpha = alpha;
    surface->DrawRectangle(brush, nullptr, whole);
  }
  settings->SetDisplayMode(uint32_t(displayMode));
  surface->DrawPictureWith(picture, settings, whole);
  settings->Release();
  surface->Release();
  IPicture* resized = target->CreatePicture();
  target->Release();
  if (resized) {
    destination.GiveBackPicture(resized);
    resized->Release();
  }
  return true;
}

}  // namespace

bool bAdjustImage(IDrawingDestination* destination, int32_t a, int32_t b, int32_t c,
                  IDrawingDestination* target) noexcept {
  if (destination && target) return bAdjustCopyInto(*destination, a, b, c, *target);
  // A null destination with a target also ends here, and bOnLock answers false for it.
  return bOnLock(destination, [&](IPictureLock& lock) { return lock.Adjust(a, b, c); });
}

bool bFlipImage(IDrawingDestination* destination, int32_t direction) noexcept {
  return bOnLock(destination, [&](IPictureLock& lock) { return lock.Flip(direction); });
}

bool bAdjustImageOnce(IDrawingDestination* destination) noexcept {
  return bOnLock(destination, [](IPictureLock& lock) { return lock.AdjustOnce(); });
}

bool bResizeImage(CImageFactory* factory, IDrawingDestination* destination, int32_t width, int32_t height,
                  int32_t mode) noexcept {
  if (!destination) return false;
  const ImageAccess access(*destination);
  IPictureLock* lock = access.pLock();
  if (!lock) return false;
  const int32_t kind = mode & 0xFFFF;
  // The flag lies above the 16 bits of the kind: mode 0x200005 is kind 5 with the flag.
  // kResizeNone is -1 and has every bit set, the flag's included, so it has to be ruled out before
  // any bit is believed.
  const bool proportional = mode != kResizeNone && (kind == kResizeInside || kind == kResizeCovering);
  const int32_t ownWidth = destination->nWidth(), ownHeight = destination->nHeight();
  // An empty destination keeps the requested size, which also avoids dividing by zero.
  if (proportional && ownWidth > 0 && ownHeight > 0) {
    const double rx = double(width) / ownWidth, ry = double(height) / ownHeight;
    // An image of 400 × 200 asked to be 100 × 100 has the ratios 0.25 and 0.5. Inside takes the
    // smaller and gives 100 × 50; covering takes the larger and gives 200 × 100.
    const double scale = kind == kResizeInside ? (rx < ry ? rx : ry) : (rx > ry ? rx : ry);
    width = nTruncated(ownWidth * scale);
    height = nTruncated(ownHeight * scale);
  }
  const bool flagged = mode != kResizeNone && (mode & kResizeFlag) != 0;
  if (mode != kResizeNone && (kind == kResizeOnBackground || kind == kResizeOnBackgroundToo || flagged)) {
    // For the proportional kinds the size has already been worked out above, so the picture only
    // has to fill it: mode 0x200005 is drawn as 0x200003. Other modes are passed on as they are.
    const int32_t display = (proportional ? int32_t(kStretched) : mode) | (flagged ? kResizeFlag : 0);
    if (bResizeOverBackground(factory, *destination, access.pPicture(), width, height, display)) return true;
  }
  IPicture* resized = lock->Resize(width, height, 1, 0);
  if (!resized) return false;
  destination->GiveBackPicture(resized);
  resized->Release();
  return true;
}

bool bRotateImage(IDrawingDestination* destination, double angle, std::optional<RotationCentre> centre) noexcept {
  // Answered before the destination is looked at, so an angle of 0.0 gives true even for a null
  // destination.
  if (angle == 0.0) return true;
  if (!destination) return false;
  const int32_t width = destination->nWidth(), height = destination->nHeight();
  // The default centre of a 100 × 50 image is (49.5, 24.5); the call to Rotate truncates it to
  // (49, 24).
  const RotationCentre at = centre.value_or(RotationCentre{(double(width) - 1) * 0.5, (double(height) - 1) * 0.5});
  if (!destination->bAllowsRotation(angle)) return false;
  const ImageAccess access(*destination);
  IPictureLock* lock = access.pLock();
  if (!lock) return false;
  // Zeroed first, so that the fill colour is 0 when the lock cannot be taken.
  uint8_t corner[4] = {};
  if (lock->bLock()) {
    lock->bGetLockedPixel({width - 1, height - 1}, corner);
    lock->Unlock();
  }
  // The bottom right pixel supplies the fill colour. Its bytes are turned round so that red ends
  // in the low byte: 0x10, 0x20, 0x30 in memory give 0x102030.
  const uint32_t fill = corner[2] | corner[1] << 8 | uint32_t(corner[0]) << 16;
  return lock->Rotate(-angle, fill, 1, 1, nTruncated(at.x), nTruncated(at.y), 1) != 0;
}
