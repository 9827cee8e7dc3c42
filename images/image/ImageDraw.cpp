// Drawing an image into a device context: the picture's cell placed by the
// display mode (normal, centred, stretched, tiled, proportional; see
// DisplayModes.h), clipped to the destination and the clip rectangle.
// Pictures with an alpha channel are blended over what the context holds;
// pictures with a mask plane (icons) or a transparent key colour (GIF)
// leave the context as it is where the mask is set or the key colour
// stands; for a device that cannot be read back, a painter gives what lies
// under them. One drawing at a time in the component.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "images/image/DibData.h"
#include "images/image/DisplayModes.h"
#include "images/image/Image.h"
#include "images/readers/PixelBuffer.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/RasterOps.h"

using platform::gdi::Rect;

namespace {

constexpr int32_t kModeKeyColour = 4;
constexpr uint8_t kOpaque = 255;
// Tiles drawn at most in one drawing.
constexpr size_t kMaximumTiles = 1u << 14;

// The settings' display mode word, 0 and 100 normalised to 1 in the settings.
uint32_t nDisplayWord(CImageSettings& settings) noexcept {
  const uint32_t word = settings.nDisplayMode();
  const uint32_t drawn = images::nDrawnModeWord(word);
  if (drawn != word) settings.SetDisplayMode(drawn);
  return drawn;
}

// Where one drawing puts which part of the picture: the block the source
// is stretched over, and the part of it that shows (x, y, width, height),
// which starts `skipX`, `skipY` pixels into the block. Pixels are sampled
// by their place in the whole block, so a part shows what the whole would.
struct Placement {
  int32_t x, y, width, height;                          // the part shown, in the device context
  int32_t sourceX, sourceY, sourceWidth, sourceHeight;  // in the picture, y from the top
  int32_t blockWidth, blockHeight, skipX, skipY;

  // The source column and row (relative to the source) of a shown pixel.
  int64_t SourceColumn(int32_t x) const { return (int64_t(skipX) + x) * sourceWidth / blockWidth; }
  int64_t SourceRow(int32_t y) const { return (int64_t(skipY) + y) * sourceHeight / blockHeight; }
};

// The whole block of a cell.
Placement WholeBlock(const Rect& target, const Rect& cell) noexcept {
  return {target.left, target.top,  target.Width(), target.Height(), cell.left, cell.top, cell.Width(), cell.Height(),
          target.Width(), target.Height(), 0, 0};
}

// The part of the block inside the clip; false when none shows.
bool bShownPart(Placement& p, const Rect& clip) noexcept {
  const int64_t left = std::max<int64_t>(p.x, clip.left), top = std::max<int64_t>(p.y, clip.top);
  const int64_t right = std::min<int64_t>(int64_t(p.x) + p.width, clip.right);
  const int64_t bottom = std::min<int64_t>(int64_t(p.y) + p.height, clip.bottom);
  if (p.width <= 0 || p.height <= 0 || left >= right || top >= bottom) return false;
  p.skipX = int32_t(left - p.x);
  p.skipY = int32_t(top - p.y);
  p.x = int32_t(left);
  p.y = int32_t(top);
  p.width = int32_t(right - left);
  p.height = int32_t(bottom - top);
  return true;
}

// The whole block stretched (the device context's clip keeps it to the part shown).
bool bDrawOpaque(platform::gdi::Hdc dc, const Placement& p, const CDibData& pixels) noexcept {
  // DIB rows are bottom-up: the source's y counts from the last row.
  const int32_t fromBottom = pixels.nHeight() - (p.sourceY + p.sourceHeight);
  return platform::gdi::StretchDibBits(dc, p.x - p.skipX, p.y - p.skipY, p.blockWidth, p.blockHeight, p.sourceX,
                                       fromBottom, p.sourceWidth, p.sourceHeight, pixels.pBits(), pixels.pInfo(),
                                       platform::gdi::DIB_RGB_COLORS, platform::gdi::SRCCOPY) != 0;
}

// Premultiplied source over the canvas, nearest sample per target pixel;
// the covered part of the canvas is truncated, as the colours were. The
// alpha byte composes the same way, so a 32-bit target keeps the coverage.
void Blend(uint8_t* canvas, const Placement& p, const CDibData& pixels) noexcept {
  const size_t pictureRow = size_t(pixels.nWidth()) * 4;
  for (int32_t y = 0; y < p.height; ++y) {
    const int64_t sy = p.sourceY + p.SourceRow(y);
    const uint8_t* row = pixels.pBits() + size_t(pixels.nHeight() - 1 - sy) * pictureRow;
    uint8_t* out = canvas + size_t(y) * size_t(p.width) * 4;
    for (int32_t x = 0; x < p.width; ++x, out += 4) {
      const uint8_t* in = row + size_t(p.sourceX + p.SourceColumn(x)) * 4;
      const uint32_t keep = 255u - in[3];
      for (int c = 0; c < 4; ++c) out[c] = uint8_t(in[c] + out[c] * keep / 255);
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

// What lies under the shown part, put into the canvas: the painter's
// drawing when there is a painter, else the target read back.
bool bUnderlay(const Canvas& canvas, platform::gdi::Hdc dc, const Placement& p,
               CImageBackgroundPainter* painter) noexcept {
  if (!painter) return platform::gdi::Blit(canvas.hDc(), 0, 0, p.width, p.height, dc, p.x, p.y, platform::gdi::SRCCOPY);
  const Rect destination{p.x, p.y, p.x + p.width, p.y + p.height};
  const Rect area{0, 0, p.width, p.height};
  painter->PaintBackground(canvas.hDc(), &destination, &area, 0);
  return true;
}

// Puts what lies under the part into a canvas, lets `compose` put the
// picture over it, and puts the result into the target.
template <class Compose>
bool bDrawOverTarget(platform::gdi::Hdc dc, const Placement& p, CImageBackgroundPainter* painter,
                     Compose compose) noexcept {
  using platform::gdi::Blit;
  const Canvas canvas(dc, p.width, p.height);
  if (!canvas.bReady() || !bUnderlay(canvas, dc, p, painter)) return false;
  compose(canvas.pBits());
  return Blit(dc, p.x, p.y, p.width, p.height, canvas.hDc(), 0, 0, platform::gdi::SRCCOPY);
}

// What stays transparent: the pixels whose mask bit is set (a picture with
// a mask plane), else the pixels of the key colour (red in the low byte;
// none when negative).
struct Transparency {
  const uint8_t* mask;
  int64_t key;
};

// The colour of a source pixel (x, y from the top) as blue, green, red,
// 0, for the depths read straight from the rows; false for others.
bool bSourcePixel(const CDibData& pixels, int64_t x, int64_t y, uint8_t* out) noexcept {
  const int32_t bits = pixels.nBitsPerPixel();
  const size_t rowBytes = (size_t(bits) * size_t(pixels.nWidth()) + 31) / 32 * 4;
  const uint8_t* row = pixels.pBits() + size_t(pixels.nHeight() - 1 - y) * rowBytes;
  const uint8_t* colour = nullptr;
  if (bits == 24 || bits == 32) {
    colour = row + size_t(x) * size_t(bits / 8);
  } else if (bits == 8 || bits == 4 || bits == 1) {
    const uint32_t index = bits == 8   ? row[x]
                           : bits == 4 ? (row[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F
                                       : (row[x / 8] >> (7 - x % 8)) & 1;
    colour = reinterpret_cast<const uint8_t*>(&pixels.pInfo()->colours[index]);
  } else if (bits == 16) {
    // 5-5-5, or the colour masks that follow the header.
    const uint32_t word = uint32_t(row[2 * x]) | uint32_t(row[2 * x + 1]) << 8;
    uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (pixels.pInfo()->header.compression == platform::gdi::BI_BITFIELDS)
      std::memcpy(masks, pixels.pInfo()->colours, sizeof masks);
    for (int c = 0; c < 3; ++c) {
      const uint32_t mask = masks[2 - c];  // blue first
      if (mask == 0) {
        out[c] = 0;
        continue;
      }
      const uint32_t value = (word & mask) >> std::countr_zero(mask);
      const uint32_t largest = mask >> std::countr_zero(mask);
      out[c] = uint8_t(value * 255 / largest);
    }
    out[3] = 0;
    return true;
  } else {
    return false;
  }
  out[0] = colour[0];
  out[1] = colour[1];
  out[2] = colour[2];
  out[3] = 0;
  return true;
}

// The shown part of the picture where it is not transparent, sampled
// straight from its rows (nearest sample per target pixel), opaque.
bool bCopyOpaquePixels(uint8_t* canvas, const Placement& p, const CDibData& pixels,
                       const Transparency& transparency) noexcept {
  const size_t maskRow = (size_t(pixels.nWidth()) + 31) / 32 * 4;
  for (int32_t y = 0; y < p.height; ++y) {
    const int64_t sy = p.sourceY + p.SourceRow(y);
    const uint8_t* mask =
        transparency.mask ? transparency.mask + size_t(pixels.nHeight() - 1 - sy) * maskRow : nullptr;
    uint8_t* out = canvas + size_t(y) * size_t(p.width) * 4;
    for (int32_t x = 0; x < p.width; ++x, out += 4) {
      const int64_t column = p.sourceX + p.SourceColumn(x);
      uint8_t in[4];
      if (!bSourcePixel(pixels, column, sy, in)) return false;
      if (mask && (mask[column / 8] & (0x80 >> column % 8))) continue;
      if (!mask && (uint32_t(in[0]) << 16 | in[1] << 8 | in[2]) == transparency.key) continue;
      std::memcpy(out, in, 3);
      out[3] = kOpaque;
    }
  }
  return true;
}

bool bDrawTransparent(platform::gdi::Hdc dc, const Placement& p, const CDibData& pixels,
                      const Transparency& transparency, CImageBackgroundPainter* painter) noexcept {
  bool sampled = true;
  const bool drawn = bDrawOverTarget(
      dc, p, painter, [&](uint8_t* canvas) { sampled = bCopyOpaquePixels(canvas, p, pixels, transparency); });
  return drawn && sampled;
}

}  // namespace

std::mutex& ImageDrawingLock() noexcept {
  static std::mutex lock;
  return lock;
}

bool CImage::bDraw(platform::gdi::Hdc dc) noexcept { return bDrawThrough(dc, nullptr); }

// Every picture is drawn from its pixels here, so the device road is the
// screen's but for what lies under a transparent picture.
bool CImage::DrawToDevice(platform::gdi::Hdc dc) noexcept { return bDrawThrough(dc, nullptr); }

bool CImage::DrawToDeviceWithPainter(platform::gdi::Hdc dc, CImageBackgroundPainter* painter) noexcept {
  return bDrawThrough(dc, painter);
}

bool CImage::bDrawThrough(platform::gdi::Hdc dc, CImageBackgroundPainter* painter) noexcept {
  const std::lock_guard<std::mutex> hold(ImageDrawingLock());
  if (!m_settings || !m_pixels || !m_pixels->bHasBits()) return false;
  const Rect cell = CellRect();
  const int64_t destWidth = int64_t(m_dest.right) - m_dest.left, destHeight = int64_t(m_dest.bottom) - m_dest.top;
  if (cell.IsEmpty() || destWidth <= 0 || destHeight <= 0 || destWidth > INT32_MAX || destHeight > INT32_MAX)
    return false;
  const std::vector<images::CellBlock> blocks =
      images::PlaceCell(nDisplayWord(*m_settings), cell.Width(), cell.Height(), m_dest, kMaximumTiles);
  if (blocks.empty()) return false;
  // Drawing stays inside the destination and the clip rectangle.
  Rect clip = m_dest;
  if (!m_clip.IsEmpty()) {
    clip.left = std::max(clip.left, m_clip.left);
    clip.top = std::max(clip.top, m_clip.top);
    clip.right = std::min(clip.right, m_clip.right);
    clip.bottom = std::min(clip.bottom, m_clip.bottom);
  }
  if (clip.IsEmpty()) return false;
  const int32_t saved = platform::gdi::SaveDc(dc);
  platform::gdi::IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
  const bool alpha = m_alpha && m_pixels->nBitsPerPixel() == 32;
  const Transparency transparency{m_pixels->pMask(),
                                  m_ownTransparencyMode == kModeKeyColour ? int64_t(m_ownTransparentColour & 0xFFFFFF) : -1};
  bool drawn = true;
  for (const images::CellBlock& block : blocks) {
    Placement p = WholeBlock(block.target, cell);
    if (!bShownPart(p, clip)) continue;
    if (alpha)
      drawn = bDrawOverTarget(dc, p, painter, [&](uint8_t* canvas) { Blend(canvas, p, *m_pixels); }) && drawn;
    else if (transparency.mask || transparency.key >= 0)
      drawn = bDrawTransparent(dc, p, *m_pixels, transparency, painter) && drawn;
    else
      drawn = bDrawOpaque(dc, p, *m_pixels) && drawn;
  }
  platform::gdi::RestoreDc(dc, saved);
  return drawn;
}
