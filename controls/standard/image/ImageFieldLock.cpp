#include "controls/standard/image/ImageFieldLock.h"

#include <cstring>
#include <new>

#include "controls/standard/image/ImageDrawing.h"

CImageFieldLock* CImageFieldLock::pCreate(CImageDrawing& drawing) noexcept {
  std::optional<FieldPixels> pixels = drawing.Pixels();
  return pixels ? new (std::nothrow) CImageFieldLock(drawing, std::move(*pixels)) : nullptr;
}

int32_t CImageFieldLock::AddRef() noexcept { return ++references_; }

int32_t CImageFieldLock::Release() noexcept {
  const int32_t count = --references_;
  if (count == 0) delete this;
  return count;
}

bool CImageFieldLock::bLock() noexcept {
  if (locked_) return false;
  locked_ = true;
  return true;
}

bool CImageFieldLock::Unlock() noexcept {
  if (!locked_) return false;
  locked_ = false;
  if (written_) drawing_.TakePixels(pixels_);
  written_ = false;
  return true;
}

bool CImageFieldLock::bInside(PicturePoint point) const noexcept {
  return locked_ && point.x >= 0 && point.y >= 0 && point.x < pixels_.width && point.y < pixels_.height;
}

bool CImageFieldLock::bGetLockedPixel(PicturePoint point, uint8_t* out) noexcept {
  if (!out || !bInside(point)) return false;
  std::memcpy(out, &pixels_.At(point.x, point.y), 4);
  return true;
}

bool CImageFieldLock::bSetLockedPixel(PicturePoint point, const uint8_t* in) noexcept {
  if (!in || !bInside(point)) return false;
  std::memcpy(&pixels_.At(point.x, point.y), in, 4);
  written_ = true;
  return true;
}

int32_t CImageFieldLock::FitSize(PictureSize* size, int32_t mode, int32_t, int32_t) noexcept {
  const int32_t w = pixels_.width, h = pixels_.height;
  if (mode == 0 || !size || w <= 0 || h <= 0) return 0;
  const double rx = double(size->width) / w, ry = double(size->height) / h;
  const double ratio = mode == 2 ? (rx > ry ? rx : ry) : (rx < ry ? rx : ry);
  size->width = int32_t(w * ratio);
  size->height = int32_t(h * ratio);
  return 0;
}

IPicture* CImageFieldLock::Resize(int32_t width, int32_t height, int32_t, int32_t) noexcept {
  const std::optional<FieldPixels> resized = Resized(pixels_, width, height);
  return resized ? drawing_.pPictureOfPixels(*resized) : nullptr;
}

int32_t CImageFieldLock::Rotate(double angle, uint32_t fill, int32_t, int32_t, int32_t centreX, int32_t centreY,
                                int32_t) noexcept {
  pixels_ = Turned(pixels_, angle, centreX, centreY, fill);
  return drawing_.TakePixels(pixels_) ? 1 : 0;
}
