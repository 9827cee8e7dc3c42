/*
 * Checks an image's size, has the drawer prepare a buffer, then draws onto the target's surface
 * and finishes it.
 */
#include "controls/objectmodel/images/ImageTransfer.h"

uintptr_t TransferImage(ITransferTarget* target, IImageDrawer* drawer, ITransferImage* image,
                        uintptr_t argument) noexcept {
  if (!image || !target || !drawer) return 0;
  int32_t width = 0, height = 0;
  image->GetSize(&width, &height);
  if (width < 0 || height < 0) return 0;
  uint64_t bits = 0;
  if (__builtin_mul_overflow(uint64_t(width) * uint64_t(height), image->nBitsPerPixel(), &bits)) return 0;
  // 100 by 50 pixels at 24 bits make 120000 bits, so 15000 bytes.
  uint64_t bytes = bits / 8;
  if (bytes > UINT32_MAX) return 0;
  drawer->PrepareBuffer(image, kTransferBufferFormat, uint32_t(bytes));
  IDrawingSurface* surface = target->pSurface();
  if (!surface) return 0;
  drawer->Transfer(image, surface, 0, argument);
  return surface->nFinish();
}
