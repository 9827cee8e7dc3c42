// Drawing an image into a device context: the picture's source rectangle
// at its natural size from the destination's top-left corner (clipped to
// the destination), or stretched over the destination (display mode 3).
// Pictures with an alpha channel are blended over what the context holds.
#include <algorithm>
#include <cstdint>

#include "images/image/DibData.h"
#include "images/image/Image.h"
#include "images/readers/PixelBuffer.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/RasterOps.h"

using platform::gdi::Rect;

namespace {

constexpr uint32_t kModeMask = 0xFFFF;
constexpr uint32_t kModeNormal = 1;
constexpr uint32_t kModeStretched = 3;
constexpr uint32_t kModeUnsetAlias = 100;

// The settings' display mode, 0 and 100 normalised to 1 in the settings.
uint32_t nDrawingMode(CImageSettings& settings) noexcept {
  const uint32_t word = settings.nDisplayMode();
  if (word == 0 || word == kModeUnsetAlias) {
    settings.SetDisplayMode(kModeNormal);
    return kModeNormal;
  }
  return word & kModeMask;
}

// Where one drawing puts which part of the picture.
struct Placement {
  int32_t x, y, width, height;                // in the device context
  int32_t sourceX, sourceY, sourceWidth, sourceHeight;  // in the picture, y from the top
};

bool bDrawOpaque(platform::gdi::Hdc dc, const Placement& p, const CDibData& pixels) noexcept {
  // DIB rows are bottom-up: the source's y counts from the last row.
  const int32_t fromBottom = pixels.nHeight() - (p.sourceY + p.sourceHeight);
  return platform::gdi::StretchDibBits(dc, p.x, p.y, p.width, p.height, p.sourceX, fromBottom, p.sourceWidth,
                                       p.sourceHeight, pixels.pBits(), pixels.pInfo(), platform::gdi::DIB_RGB_COLORS,
                                       platform::gdi::SRCCOPY) != 0;
}

// Premultiplied source over the canvas, nearest sample per target pixel;
// the covered part of the canvas is truncated, as the colours were.
void Blend(uint8_t* canvas, const Placement& p, const CDibData& pixels) noexcept {
  const size_t pictureRow = size_t(pixels.nWidth()) * 4;
  for (int32_t y = 0; y < p.height; ++y) {
    const int64_t sy = p.sourceY + int64_t(y) * p.sourceHeight / p.height;
    const uint8_t* row = pixels.pBits() + size_t(pixels.nHeight() - 1 - sy) * pictureRow;
    uint8_t* out = canvas + size_t(y) * size_t(p.width) * 4;
    for (int32_t x = 0; x < p.width; ++x, out += 4) {
      const uint8_t* in = row + size_t(p.sourceX + int64_t(x) * p.sourceWidth / p.width) * 4;
      const uint32_t keep = 255u - in[3];
      for (int c = 0; c < 3; ++c) out[c] = uint8_t(in[c] + out[c] * keep / 255);
    }
  }
}

// Reads the target back into a top-down 32-bit section, blends, and puts
// the result back.
bool bDrawBlended(platform::gdi::Hdc dc, const Placement& p, const CDibData& pixels) noexcept {
  using namespace platform::gdi;
  if (uint64_t(p.width) * uint64_t(p.height) * 4 > images::kMaximumPixelBytes) return false;
  BitmapInfo info{};
  info.header = {sizeof(BitmapInfoHeader), p.width, -p.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const Hgdi section = CreateDibSection(dc, &info, DIB_RGB_COLORS, &bits);
  const Hdc canvas = section ? CreateMemoryDc(dc) : 0;
  bool drawn = false;
  if (canvas && bits) {
    const Hgdi old = SelectObject(canvas, section);
    if (Blit(canvas, 0, 0, p.width, p.height, dc, p.x, p.y, SRCCOPY)) {
      Blend(static_cast<uint8_t*>(bits), p, pixels);
      drawn = Blit(dc, p.x, p.y, p.width, p.height, canvas, 0, 0, SRCCOPY);
    }
    SelectObject(canvas, old);
  }
  if (canvas) DeleteDc(canvas);
  if (section) DeleteObject(section);
  return drawn;
}

}  // namespace

bool CImage::bDraw(platform::gdi::Hdc dc) noexcept {
  if (!m_settings || !m_pixels) return false;
  const Rect cell = CellRect();
  const int64_t destWidth = int64_t(m_dest.right) - m_dest.left, destHeight = int64_t(m_dest.bottom) - m_dest.top;
  if (cell.IsEmpty() || destWidth <= 0 || destHeight <= 0 || destWidth > INT32_MAX || destHeight > INT32_MAX)
    return false;
  Placement p{m_dest.left, m_dest.top, int32_t(destWidth), int32_t(destHeight),
              cell.left,   cell.top,   cell.Width(),        cell.Height()};
  if (nDrawingMode(*m_settings) != kModeStretched) {
    p.width = p.sourceWidth = std::min(p.width, p.sourceWidth);
    p.height = p.sourceHeight = std::min(p.height, p.sourceHeight);
  }
  return m_alpha && m_pixels->nBitsPerPixel() == 32 ? bDrawBlended(dc, p, *m_pixels) : bDrawOpaque(dc, p, *m_pixels);
}
