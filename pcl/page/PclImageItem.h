#pragma once
// An image on the page: the caller's image paints itself once, on the
// item's top row, into a 24-bit bitmap of the item's size that starts from
// the page beneath it; each page row then copies its bitmap row.
#include "pcl/page/PclPageItem.h"
#include "platform/gdi/Records.h"

class IPageImage;

class CPclImageItem final : public CPclPageItem {
 public:
  // Takes the caller's reference on the image.
  CPclImageItem(IPageImage* image, CXError* error, const DotRect& box, uint32_t rowWidth) noexcept;
  ~CPclImageItem() override;
  uint32_t nKind() const noexcept override { return kItemImage; }

 private:
  bool bRenderOwnRow(int32_t row, uint8_t* black, uint8_t* colour, bool* blackUsed,
                     bool* colourUsed) noexcept override;
  bool bSetUpBitmap() noexcept;
  void Draw(const uint8_t* pageColour, uint32_t stride) noexcept;

  IPageImage* m_image;
  platform::gdi::Hdc m_dc = 0;
  platform::gdi::Hgdi m_bitmap = 0;
  platform::gdi::Hgdi m_previous = 0;
  uint8_t* m_bits = nullptr;
  int32_t m_width = 0;
  int32_t m_height = 0;
};
