// BITMAPINFO headers and their bits from outside: checked, then drawn
// through StretchDibBits when they pass.
#include <cstddef>
#include <cstdint>

#include "platform/gdi/Gdi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace platform::gdi;
  DibLayout layout;
  if (!ReadDibLayout(data, size, DIB_RGB_COLORS, &layout)) return 0;
  // StretchDibBits is given no byte count, so this comparison is what keeps the header and bits it
  // reads inside the input; the 1 MiB cap bounds the work per input.
  if (layout.headerBytes + layout.imageBytes > size || layout.imageBytes > (1u << 20)) return 0;
  Hgdi bitmap = CreateBitmap(16, 16, 1, 32, nullptr);
  Hdc dc = CreateMemoryDc(0);
  Hgdi old = SelectObject(dc, bitmap);
  StretchDibBits(dc, 0, 0, 16, 16, 0, 0, layout.width, layout.height, data + layout.headerBytes,
                 reinterpret_cast<const BitmapInfo*>(data), DIB_RGB_COLORS, SRCCOPY);
  // The old object goes back first so that the bitmap is no longer selected when it is deleted.
  SelectObject(dc, old);
  DeleteDc(dc);
  DeleteObject(bitmap);
  return 0;
}
