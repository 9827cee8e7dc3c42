#include "drawing/pictures/PictureLock.h"

#include <new>

#include "drawing/pictures/Picture.h"

uint8_t* CPixelView::pPixel(PicturePoint point) const noexcept {
  if (!pixels || point.x < 0 || point.y < 0 || point.x >= width || point.y >= height) return nullptr;
  const int64_t bytes = bitsPerPixel / 8;
  const int64_t row = int64_t(height) - point.y - 1;
  const int64_t stride = rowSize > 0 ? rowSize : bytes * width;
  const int64_t offset = rowSize > 0 ? point.x * bytes + stride * row : bytes * (point.x + row * width);
  // Three or four bytes are read at the pixel: on rows of fewer bits a
  // pixel near the end would reach past the last row.
  if (offset + (bitsPerPixel == 32 ? 4 : 3) > stride * height) return nullptr;
  return pixels + offset;
}

CPictureLock* CPictureLock::pCreate(CPicture* picture) noexcept {
  return picture ? new (std::nothrow) CPictureLock(picture) : nullptr;
}

CPictureLock::~CPictureLock() { delete m_view; }

int32_t CPictureLock::AddRef() noexcept { return ++m_references; }

int32_t CPictureLock::Release() noexcept {
  const int32_t count = --m_references;
  if (count == 0) delete this;
  return count;
}

bool CPictureLock::bLock() noexcept {
  if (m_view) return false;
  void* pixels = nullptr;
  int32_t rowSize = 0;
  if (!m_picture->GetBitmapLayout(&pixels, 0, &rowSize) || !pixels) return false;
  m_view = new (std::nothrow) CPixelView{m_picture->nCellWidth(), m_picture->nCellHeight(),
                                         m_picture->nBitsPerPixel(), rowSize, static_cast<uint8_t*>(pixels)};
  return m_view != nullptr;
}

bool CPictureLock::Unlock() noexcept {
  if (!m_view) return false;
  m_picture->bUnlockPixels(m_view->pixels);
  delete m_view;
  m_view = nullptr;
  return true;
}

bool CPictureLock::bGetLockedPixel(PicturePoint point, uint8_t* out) noexcept {
  const uint8_t* pixel = m_view && out ? m_view->pPixel(point) : nullptr;
  if (!pixel) return false;
  out[0] = pixel[0];
  out[1] = pixel[1];
  out[2] = pixel[2];
  out[3] = m_view->bitsPerPixel == 32 ? pixel[3] : 255;
  return true;
}

bool CPictureLock::bSetLockedPixel(PicturePoint point, const uint8_t* in) noexcept {
  uint8_t* pixel = m_view && in ? m_view->pPixel(point) : nullptr;
  if (!pixel) return false;
  pixel[0] = in[0];
  pixel[1] = in[1];
  pixel[2] = in[2];
  if (m_view->bitsPerPixel == 32) pixel[3] = in[3];
  return true;
}

int32_t CPictureLock::FitSize(PictureSize* size, int32_t mode, int32_t, int32_t) noexcept {
  const int32_t w = m_picture->nCellWidth(), h = m_picture->nCellHeight();
  if (mode == 0 || !size || w <= 0 || h <= 0) return 0;
  const double rx = double(size->width) / w, ry = double(size->height) / h;
  const double ratio = mode == 2 ? (rx > ry ? rx : ry) : (rx < ry ? rx : ry);
  size->width = int32_t(w * ratio);
  size->height = int32_t(h * ratio);
  return 0;
}
