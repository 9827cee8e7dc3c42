#pragma once
// CImageFieldLock: the pixel lock an image field hands the drawing
// component (its destination's place 11). It holds a copy of the field's
// picture (the drawing when the field has one, else its image at its own
// size); pixels written while locked go back to the field at the unlock.
// Resizing makes a new picture the component gives back to the field;
// turning gives the turned picture back itself.
#include <atomic>
#include <cstdint>

#include "controls/standard/image/FieldPixels.h"
#include "drawing/pictures/PictureInterface.h"

class CImageDrawing;

class CImageFieldLock final : public IPictureLock {
 public:
  // Over the field's picture, with one reference; null without a picture.
  static CImageFieldLock* pCreate(CImageDrawing& drawing) noexcept;

  int32_t AddRef() noexcept override;
  int32_t Release() noexcept override;
  int32_t DrawPoint(PicturePoint) noexcept override { return 0; }
  bool bLock() noexcept override;
  bool Unlock() noexcept override;
  // {blue, green, red, alpha}.
  bool bGetLockedPixel(PicturePoint point, uint8_t* out) noexcept override;
  bool bSetLockedPixel(PicturePoint point, const uint8_t* in) noexcept override;
  // Mode 0 leaves the size; mode 2 scales the picture by the larger ratio
  // to the size, any other mode by the smaller; answers 0.
  int32_t FitSize(PictureSize* size, int32_t mode, int32_t a, int32_t b) noexcept override;
  IPicture* Resize(int32_t width, int32_t height, int32_t a, int32_t b) noexcept override;
  // 1 when the field took the turned picture.
  int32_t Rotate(double angle, uint32_t fill, int32_t a, int32_t b, int32_t centreX, int32_t centreY,
                 int32_t c) noexcept override;

 private:
  CImageFieldLock(CImageDrawing& drawing, FieldPixels pixels) noexcept
      : drawing_(drawing), pixels_(std::move(pixels)) {}
  ~CImageFieldLock() = default;
  bool bInside(PicturePoint point) const noexcept;

  std::atomic<int32_t> references_{1};
  CImageDrawing& drawing_;
  FieldPixels pixels_;
  bool locked_ = false, written_ = false;
};
