/*
 * Clears both flags, answers success without writing for rows outside the item or items beyond the
 * row width, and leaves the rest to the item's own rendering.
 */
#include "pcl/page/PclPageItem.h"

#include <algorithm>

bool CPclPageItem::bRenderRow(int32_t row, uint8_t* black, uint8_t* colour, bool* blackUsed,
                              bool* colourUsed) noexcept {
  *blackUsed = false;
  *colourUsed = false;
  if (row < m_box.top || row > m_box.bottom || m_box.left >= int32_t(m_rowWidth)) return true;
  return bRenderOwnRow(row, black, colour, blackUsed, colourUsed);
}

int32_t CPclPageItem::nLastDot() const noexcept { return std::min(m_box.right, int32_t(m_rowWidth) - 1); }

bool CPclRectItem::bRenderOwnRow(int32_t, uint8_t*, uint8_t* colour, bool*, bool* colourUsed) noexcept {
  // Both sides are clipped to the row; the colour's lowest byte goes first, so 0x0000FF writes
  // 255, 0, 0.
  for (int32_t x = std::max(m_box.left, 0); x <= nLastDot(); ++x) {
    colour[3 * x] = uint8_t(m_colour);
    colour[3 * x + 1] = uint8_t(m_colour >> 8);
    colour[3 * x + 2] = uint8_t(m_colour >> 16);
  }
  *colourUsed = true;
  return true;
}
