// Drawing an image into a device context: the picture's source rectangle
// at its natural size from the destination's top-left corner (clipped to
// the destination), or stretched over the destination (display mode 3).
// Pictures with an alpha channel are blended over what the context holds;
// pictures with a mask plane (icons) leave the context as it is where the
// mask is set.
#include <algorithm>
#include <cstdint>
#include <cstring>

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

// A top-down 32-bit section selected into a memory context compatible with
// a device context; not ready when it is too large or cannot be made.
class Canvas {
 public:
  Canvas(platform::gdi::Hdc dc, int32_t width, int32_t height) noexcept {
    using namespace platform::gdi;
    if (uint64_t(width) * uint64_t(height) * 4 > images::kMaximumPixelBytes) return;
    BitmapInfo info{};
    info.header = {sizeof(BitmapInfoHeader), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    m_section = CreateDibSection(dc, &info, DIB_RGB_COLORS, &m_bits);
    m_dc = m_section && m_bits ? CreateMemoryDc(dc) : 0;
    if (m_dc) m_old = SelectObject(m_dc, m_section);
  }
  ~Canvas() {
    using namespace platform::gdi;
    if (m_dc) {
      SelectObject(m_dc, m_old);
      DeleteDc(m_dc);
    }
    if (m_section) DeleteObject(m_section);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  bool bReady() const noexcept { return m_dc != 0; }
  platform::gdi::Hdc hDc() const noexcept { return m_dc; }
  uint8_t* pBits() const noexcept { return static_cast<uint8_t*>(m_bits); }

 private:
  platform::gdi::Hgdi m_section = 0, m_old = 0;
  platform::gdi::Hdc m_dc = 0;
  void* m_bits = nullptr;
};

// Reads the target back into a canvas, lets `compose` put the picture over
// it, and puts the result back.
template <class Compose>
bool bDrawOverTarget(platform::gdi::Hdc dc, const Placement& p, Compose compose) noexcept {
  using platform::gdi::Blit;
  const Canvas canvas(dc, p.width, p.height);
  if (!canvas.bReady() || !Blit(canvas.hDc(), 0, 0, p.width, p.height, dc, p.x, p.y, platform::gdi::SRCCOPY))
    return false;
  compose(canvas.pBits());
  return Blit(dc, p.x, p.y, p.width, p.height, canvas.hDc(), 0, 0, platform::gdi::SRCCOPY);
}

// The picture's pixels, as 32-bit top-down rows of its source part, where
// its mask bit is 0; nearest sample per target pixel.
void CopyUnmasked(uint8_t* canvas, const Placement& p, const CDibData& pixels, const uint8_t* picture) noexcept {
  const size_t maskRow = (size_t(pixels.nWidth()) + 31) / 32 * 4;
  for (int32_t y = 0; y < p.height; ++y) {
    const int64_t sy = int64_t(y) * p.sourceHeight / p.height;
    const uint8_t* mask = pixels.pMask() + size_t(pixels.nHeight() - 1 - (p.sourceY + sy)) * maskRow;
    uint8_t* out = canvas + size_t(y) * size_t(p.width) * 4;
    for (int32_t x = 0; x < p.width; ++x, out += 4) {
      const int64_t sx = int64_t(x) * p.sourceWidth / p.width;
      const int64_t column = p.sourceX + sx;
      if (mask[column / 8] & (0x80 >> column % 8)) continue;
      std::memcpy(out, picture + size_t(sy * p.sourceWidth + sx) * 4, 4);
    }
  }
}

bool bDrawMasked(platform::gdi::Hdc dc, const Placement& p, const CDibData& pixels) noexcept {
  const Canvas picture(dc, p.sourceWidth, p.sourceHeight);
  const Placement natural{0, 0, p.sourceWidth, p.sourceHeight, p.sourceX, p.sourceY, p.sourceWidth, p.sourceHeight};
  if (!picture.bReady() || !bDrawOpaque(picture.hDc(), natural, pixels)) return false;
  return bDrawOverTarget(dc, p, [&](uint8_t* canvas) { CopyUnmasked(canvas, p, pixels, picture.pBits()); });
}

}  // namespace

bool CImage::bDraw(platform::gdi::Hdc dc) noexcept {
  if (!m_settings || !m_pixels || !m_pixels->bHasBits()) return false;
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
  if (m_alpha && m_pixels->nBitsPerPixel() == 32)
    return bDrawOverTarget(dc, p, [&](uint8_t* canvas) { Blend(canvas, p, *m_pixels); });
  return m_pixels->pMask() ? bDrawMasked(dc, p, *m_pixels) : bDrawOpaque(dc, p, *m_pixels);
}
