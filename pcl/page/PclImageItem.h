#pragma once
// An image on the page: the caller's image paints itself once, on the
// item's top row, into a 24-bit bitmap of the item's size that starts from
// the page beneath it; each page row then copies its bitmap row. Other
// items that draw into such a bitmap derive from it.
#include "pcl/page/PclPageItem.h"
#include "platform/gdi/Records.h"

class IPageImage;

class CPclImageItem : public CPclPageItem {
 public:
  // Takes the caller's reference on the image.
  CPclImageItem(IPageImage* image, CXError* error, const DotRect& box, uint32_t rowWidth) noexcept;
  ~CPclImageItem() override;
  uint32_t nKind() const noexcept override { return kItemImage; }

 protected:
  // An item without image that draws into the bitmap itself.
  CPclImageItem(CXError* error, uint32_t layer, const DotRect& box, uint32_t rowWidth) noexcept;
  // Whether the item draws on this row: an image on its top row only.
  virtual bool bDrawsOnRow(int32_t row) const noexcept { return row == m_box.top; }
  // Draws into the bitmap; the page's colour row at the item's left is the
  // content beneath it. False fails the row (the error object says why).
  virtual bool bDraw(int32_t row, const uint8_t* pageColour, uint32_t stride) noexcept;
  // Copies pixels exchanging the first and third byte of each.
  static void CopySwapped(uint8_t* to, const uint8_t* from, int32_t pixels) noexcept;
  uint8_t* pBitmapRow(int32_t row, uint32_t stride) const noexcept {
    return m_bits + size_t(m_box.bottom - row) * stride;  // the bitmap is bottom-up
  }

  platform::gdi::Hdc m_dc = 0;
  int32_t m_width = 0;
  int32_t m_height = 0;

 private:
  bool bRenderOwnRow(int32_t row, uint8_t* black, uint8_t* colour, bool* blackUsed,
                     bool* colourUsed) noexcept override;
  bool bSetUpBitmap() noexcept;

  IPageImage* m_image = nullptr;
  platform::gdi::Hgdi m_bitmap = 0;
  platform::gdi::Hgdi m_previous = 0;
  uint8_t* m_bits = nullptr;
};
