#include "drawing/pictures/PicturePixels.h"

#include <algorithm>

#include "drawing/pictures/PictureInterface.h"

RgbPixels ReadPicturePixels(IPicture* picture) noexcept {
  RgbPixels pixels;
  if (!picture) return pixels;
  static const int32_t kAccess[4] = {1, 2, 0, 3};
  IPicture* copy = nullptr;
  IPictureLock* lock = picture->LockPixels(kAccess, 4);
  if (!lock) {
    const PictureSize size{picture->nCellWidth(), picture->nCellHeight()};
    copy = picture->ConvertForIcon(nullptr, &size, 1);
    lock = copy ? copy->LockPixels(kAccess, 4) : nullptr;
  }
  IPicture* read = copy ? copy : picture;
  if (lock && lock->bLock()) {
    try {
      pixels.width = std::max(0, read->nCellWidth());
      pixels.height = std::max(0, read->nCellHeight());
      pixels.rgb.resize(size_t(pixels.width) * size_t(pixels.height));
      for (int32_t y = 0; y < pixels.height; ++y)
        for (int32_t x = 0; x < pixels.width; ++x) {
          uint8_t bgra[4] = {};
          lock->bGetLockedPixel({x, y}, bgra);
          pixels.rgb[size_t(y) * size_t(pixels.width) + size_t(x)] = bgra[2] | bgra[1] << 8 | uint32_t(bgra[0]) << 16;
        }
    } catch (...) {
      pixels = {};
    }
    lock->Unlock();
  }
  if (lock) lock->Release();
  if (copy) copy->Release();
  return pixels;
}
