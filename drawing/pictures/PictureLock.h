#pragma once
// Direct access to a picture's pixels: the lock a picture's LockPixels
// makes, and its view of the rows while locked. Rows are bottom-up.
#include <atomic>
#include <cstdint>

#include "drawing/pictures/PictureInterface.h"

class CPicture;

// The locked rows: width, height, bits per pixel, row size (0 or negative:
// rows follow each other without gaps) and the pixel address.
struct CPixelView {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bitsPerPixel = 0;
  int32_t rowSize = 0;
  uint8_t* pixels = nullptr;

  // The pixel's first byte; null outside the view, without pixels, or when
  // the pixel's bytes would reach past the rows.
  uint8_t* pPixel(PicturePoint point) const noexcept;
};

class CPictureLock final : public IPictureLock {
 public:
  // Over the picture, which must outlive the lock (no reference is taken).
  static CPictureLock* pCreate(CPicture* picture) noexcept;

  int32_t AddRef() noexcept override;
  int32_t Release() noexcept override;
  int32_t DrawPoint(PicturePoint) noexcept override { return 0; }
  bool bLock() noexcept override;
  bool Unlock() noexcept override;
  // {blue, green, red, fourth}: the fourth byte of a 32-bit pixel, else 255.
  bool bGetLockedPixel(PicturePoint point, uint8_t* out) noexcept override;
  // Writes blue, green, red, and the fourth byte only for 32 bits a pixel.
  bool bSetLockedPixel(PicturePoint point, const uint8_t* in) noexcept override;
  // Mode 0 leaves the size; mode 2 scales the picture's cell by the larger
  // ratio to the size, any other mode by the smaller; answers 0.
  int32_t FitSize(PictureSize* size, int32_t mode, int32_t a, int32_t b) noexcept override;

 private:
  explicit CPictureLock(CPicture* picture) noexcept : m_picture(picture) {}
  ~CPictureLock();

  std::atomic<int32_t> m_references{1};
  CPicture* m_picture;
  CPixelView* m_view = nullptr;
};
