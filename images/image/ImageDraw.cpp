// Drawing an image into a device context: the picture's source rectangle
// at its natural size from the destination's top-left corner (clipped to
// the destination), or stretched over the destination (display mode 3).
#include <algorithm>
#include <cstdint>

#include "images/image/DibData.h"
#include "images/image/Image.h"
#include "platform/gdi/Draw.h"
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

}  // namespace

bool CImage::bDraw(platform::gdi::Hdc dc) noexcept {
  if (!m_settings || !m_pixels) return false;
  const Rect cell = CellRect();
  const int64_t destWidth = int64_t(m_dest.right) - m_dest.left, destHeight = int64_t(m_dest.bottom) - m_dest.top;
  if (cell.IsEmpty() || destWidth <= 0 || destHeight <= 0 || destWidth > INT32_MAX || destHeight > INT32_MAX)
    return false;
  int32_t width = int32_t(destWidth), height = int32_t(destHeight);
  int32_t sourceWidth = cell.Width(), sourceHeight = cell.Height();
  if (nDrawingMode(*m_settings) != kModeStretched) {
    width = sourceWidth = std::min(width, sourceWidth);
    height = sourceHeight = std::min(height, sourceHeight);
  }
  // DIB rows are bottom-up: the source's y counts from the last row.
  const int32_t sourceY = m_pixels->nHeight() - (cell.top + sourceHeight);
  return platform::gdi::StretchDibBits(dc, m_dest.left, m_dest.top, width, height, cell.left, sourceY, sourceWidth,
                                       sourceHeight, m_pixels->pBits(), m_pixels->pInfo(),
                                       platform::gdi::DIB_RGB_COLORS, platform::gdi::SRCCOPY) != 0;
}
