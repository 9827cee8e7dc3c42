/*
 * Turns a GDI bitmap into a packed DIB, a 40-byte header followed by bottom-up rows, by blitting
 * it into a temporary DIB section of the requested depth and copying that section's bits out. A
 * second pass over such a 32-bit block tells whether any pixel has a nonzero alpha byte.
 */
#include "images/writers/BitmapPacking.h"

#include <cstring>

#include "images/readers/PixelBuffer.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/RasterOps.h"

using namespace platform::gdi;

namespace images {

namespace {

// A device context with a bitmap selected, given back at the end.
class Selected {
 public:
  explicit Selected(Hgdi bitmap) noexcept : m_dc(CreateMemoryDc(0)) {
    if (m_dc) m_previous = SelectObject(m_dc, bitmap);
  }
  ~Selected() {
    if (!m_dc) return;
    // The earlier object goes back before the context is deleted, which leaves the bitmap selected
    // nowhere.
    if (m_previous) SelectObject(m_dc, m_previous);
    DeleteDc(m_dc);
  }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;
  // Gives 0 when either the context or the selection failed, so callers need one test for both.
  Hdc dc() const noexcept { return m_previous ? m_dc : 0; }

 private:
  Hdc m_dc;
  Hgdi m_previous = 0;
};

}  // namespace

std::vector<uint8_t> PackBitmap(Hgdi bitmap, uint16_t depth) noexcept {
  BitmapRecord record{};
  if (!bitmap || (depth != 24 && depth != 32) || ObjectInfo(bitmap, sizeof record, &record) != int32_t(sizeof record) ||
      record.width <= 0 || record.height <= 0)
    return {};
  // Rows are padded to 4 bytes: 5 pixels at 24 bits take 15 bytes, stored as 16.
  const size_t rowBytes = (size_t(record.width) * (depth / 8) + 3) / 4 * 4;
  const size_t imageBytes = rowBytes * size_t(record.height);
  if (imageBytes > kMaximumPixelBytes) return {};
  BitmapInfo info{};
  info.header.size = 40;
  info.header.width = record.width;
  info.header.height = record.height;
  info.header.planes = 1;
  info.header.bitCount = depth;
  info.header.compression = BI_RGB;
  void* bits = nullptr;
  const Hgdi section = CreateDibSection(0, &info, DIB_RGB_COLORS, &bits);
  if (!section) return {};
  std::vector<uint8_t> packed;
  {
    // The inner block ends both selections before the section is deleted below, since GDI does not
    // delete a bitmap that is still selected into a context.
    const Selected source(bitmap), target(section);
    if (source.dc() && target.dc() && Blit(target.dc(), 0, 0, record.width, record.height, source.dc(), 0, 0, SRCCOPY) &&
        bResize(packed, sizeof info.header + imageBytes)) {
      info.header.sizeImage = uint32_t(imageBytes);
      std::memcpy(packed.data(), &info.header, sizeof info.header);
      std::memcpy(packed.data() + sizeof info.header, bits, imageBytes);
    }
  }
  // The section owns the memory behind bits, so it is deleted only after the copy.
  DeleteObject(section);
  return packed;
}

bool bCarriesAlpha(const std::vector<uint8_t>& packed) noexcept {
  // Starts at byte 43, the fourth byte of the first pixel after the header, and steps a whole
  // pixel; this holds only for 32-bit rows without a colour table.
  for (size_t at = sizeof(platform::gdi::BitmapInfoHeader) + 3; at < packed.size(); at += 4)
    if (packed[at] != 0) return true;
  return false;
}

}  // namespace images
