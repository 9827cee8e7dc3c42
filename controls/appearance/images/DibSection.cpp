/*
 * Describes an uncompressed bitmap in a zeroed header and has GDI make it; the positive height
 * gives the bottom-up rows, and the pixel pointer GDI fills in is dropped, leaving just the
 * handle.
 */
#include "controls/appearance/images/DibSection.h"

#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Records.h"

namespace gdi = platform::gdi;

gdi::Hgdi hCreateDibSection(gdi::Hdc dc, int32_t width, int32_t height, uint16_t bitsPerPixel) noexcept {
  gdi::BitmapInfo info{};
  info.header.size = sizeof(gdi::BitmapInfoHeader);
  info.header.width = width, info.header.height = height;
  info.header.planes = 1, info.header.bitCount = bitsPerPixel, info.header.compression = gdi::BI_RGB;
  void* bits = nullptr;
  return gdi::CreateDibSection(dc, &info, gdi::DIB_RGB_COLORS, &bits);
}
