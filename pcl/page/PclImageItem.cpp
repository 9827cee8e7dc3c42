/*
 * Renders an item through a 24-bit bitmap that is created when its first row is asked for.
 * bRenderOwnRow sets up the bitmap, has bDraw paint into it on the rows that bDrawsOnRow names,
 * and copies the matching bitmap row over the page's colour row. Because an image paints on its
 * top row alone, that row must be rendered before the ones below it.
 */
#include "pcl/page/PclImageItem.h"

#include <algorithm>

#include "common/errors/CXError.h"
#include "pcl/component/PclMessages.h"
#include "pcl/page/PageImage.h"
#include "platform/LastError.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Objects.h"

namespace gdi = platform::gdi;

// Blue-green-red and red-green-blue into each other.
void CPclImageItem::CopySwapped(uint8_t* to, const uint8_t* from, int32_t pixels) noexcept {
  for (int32_t i = 0; i < pixels; ++i) {
    to[3 * i] = from[3 * i + 2];
    to[3 * i + 1] = from[3 * i + 1];
    to[3 * i + 2] = from[3 * i];
  }
}

CPclImageItem::CPclImageItem(IPageImage* image, CXError* error, const DotRect& box, uint32_t rowWidth) noexcept
    : CPclPageItem(error, kLayerPicture, box, rowWidth), m_image(image) {
  m_image->Prepare(24, 0);
}

CPclImageItem::CPclImageItem(CXError* error, uint32_t layer, const DotRect& box, uint32_t rowWidth) noexcept
    : CPclPageItem(error, layer, box, rowWidth) {}

CPclImageItem::~CPclImageItem() {
  // The earlier bitmap goes back into the context first, because GDI does not delete a bitmap that
  // is still selected.
  if (m_dc) {
    if (m_previous) gdi::SelectObject(m_dc, m_previous);
    gdi::DeleteDc(m_dc);
  }
  if (m_bitmap) gdi::DeleteObject(m_bitmap);
  if (m_image) m_image->Release();
}

bool CPclImageItem::bSetUpBitmap() noexcept {
  // Both ends of the box belong to it, hence the + 1: dots 10 to 19 make a width of 10.
  m_width = nLastDot() - m_box.left + 1;
  m_height = m_box.bottom - m_box.top + 1;
  gdi::BitmapInfo info = {};
  info.header = {40, m_width, m_height, 1, 24, 0, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  m_dc = gdi::CreateMemoryDc(0);
  if (m_dc) m_bitmap = gdi::CreateDibSection(m_dc, &info, gdi::DIB_RGB_COLORS, &bits);
  if (!m_dc || !m_bitmap || !bits) {
    m_error->SetError(PclModuleInfo(), kErrorPageBitmapFailed);
    m_error->SetSystemError(platform::GetLastError());
    return false;
  }
  m_bits = static_cast<uint8_t*>(bits);
  m_previous = gdi::SelectObject(m_dc, m_bitmap);
  gdi::SetBackMode(m_dc, gdi::TRANSPARENT);
  return true;
}

bool CPclImageItem::bDraw(int32_t, const uint8_t* pageColour, uint32_t stride) noexcept {
  // Every bitmap row starts as the same page row, the one being rendered now.
  for (int32_t y = 0; y < m_height; ++y) CopySwapped(m_bits + size_t(y) * stride, pageColour, m_width);
  gdi::Rect bounds = {0, 0, m_width, m_height};
  m_image->SetBounds(bounds);
  bounds.right = std::min(bounds.right, int32_t(m_rowWidth));
  m_image->SetVisibleBounds(bounds);
  m_image->Paint(m_dc);
  return true;
}

bool CPclImageItem::bRenderOwnRow(int32_t row, uint8_t*, uint8_t* colour, bool*, bool* colourUsed) noexcept {
  if (!m_dc && !bSetUpBitmap()) return false;
  *colourUsed = true;
  // Rows of a DIB are padded to 4 bytes: 5 pixels take 15 bytes, and (120 + 31) / 32 * 4 gives 16.
  const uint32_t stride = ((uint32_t(m_width) * 24 + 31) / 32) * 4;
  uint8_t* pageColour = colour + 3 * size_t(m_box.left);
  if (bDrawsOnRow(row) && !bDraw(row, pageColour, stride)) return false;
  CopySwapped(pageColour, pBitmapRow(row, stride), m_width);
  return true;
}
