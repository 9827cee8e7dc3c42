/*
 * Manages the handles of two off-screen records, where a non-zero hDc means there is something to
 * release. COffscreen needs its hDc set before bCreateBitmap. CDoubleBuffer goes through bCreate,
 * CaptureTarget, painting, CopyToTarget and Release. Neither has a destructor, so the owner must
 * call Release.
 */
#include "controls/appearance/utilities/Offscreen.h"

#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/RasterOps.h"

namespace gdi = platform::gdi;

bool COffscreen::bCreateBitmap(gdi::Hdc like, int32_t width, int32_t height) noexcept {
  hBitmap = gdi::CreateCompatibleBitmap(like, width, height);
  // On failure the context stays with the record, and Release still deletes it.
  if (!hBitmap) return false;
  hPrevious = gdi::SelectObject(hDc, hBitmap);
  nWidth = width, nHeight = height;
  return true;
}

void COffscreen::Release() noexcept {
  if (!hDc) return;
  if (hBitmap) {
    gdi::SelectObject(hDc, hPrevious);
    gdi::DeleteObject(hBitmap);
  }
  gdi::DeleteDc(hDc);
  // Cleared handles make a second Release do nothing; the size remains until Reset.
  hDc = 0, hBitmap = hPrevious = 0;
}

void COffscreen::Reset() noexcept {
  Release();
  nWidth = nHeight = 0;
}

bool CDoubleBuffer::bCreate() noexcept {
  if (right - left <= 0 || bottom - top <= 0) return false;
  hDc = gdi::CreateMemoryDc(hTarget);
  if (!hDc) return false;
  hBitmap = gdi::CreateCompatibleBitmap(hTarget, right - left, bottom - top);
  if (!hBitmap) {
    gdi::DeleteDc(hDc);
    hDc = 0;
    return false;
  }
  hPrevious = gdi::SelectObject(hDc, hBitmap);
  return true;
}

void CDoubleBuffer::CaptureTarget() noexcept {
  // Without a buffer this does nothing, so it may be called after a failed bCreate.
  if (hDc) gdi::Blit(hDc, 0, 0, right - left, bottom - top, hTarget, left, top, gdi::SRCCOPY);
}

void CDoubleBuffer::CopyToTarget() noexcept {
  if (hDc) gdi::Blit(hTarget, left, top, right - left, bottom - top, hDc, 0, 0, gdi::SRCCOPY);
}

void CDoubleBuffer::Release() noexcept {
  if (!hDc) return;
  gdi::SelectObject(hDc, hPrevious);
  gdi::DeleteDc(hDc);
  gdi::DeleteObject(hBitmap);
  hDc = 0, hBitmap = hPrevious = 0;
}
