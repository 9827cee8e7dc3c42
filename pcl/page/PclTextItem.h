#pragma once
// A text on a printer that takes no printer text: the text is laid out at
// the item's creation (its box is its measured extent) and drawn again on
// each of its rows into the item's bitmap, over the page beneath it.
#include <string>

#include "pcl/page/PclImageItem.h"

struct PclTextLook {
  std::u16string face;
  uint8_t points = 0;
  uint32_t weightCode = 0;
  bool italic = false;
  bool underline = false;
  uint32_t colour = 0;
};

class CPclTextItem final : public CPclImageItem {
 public:
  CPclTextItem(CXError* error, const DotRect& corners, uint32_t rowWidth, std::u16string text,
               PclTextLook look) noexcept;
  ~CPclTextItem() override;
  uint32_t nKind() const noexcept override { return kItemText; }

 private:
  bool bDrawsOnRow(int32_t) const noexcept override { return true; }
  bool bDraw(int32_t row, const uint8_t* pageColour, uint32_t stride) noexcept override;
  // The font of the look at the given width (0: the face's own).
  platform::gdi::Hgdi hMakeFont(int32_t width) const noexcept;
  void MakeFont(platform::gdi::Hdc dc) noexcept;
  void LayOut() noexcept;

  std::u16string m_text;
  PclTextLook m_look;
  platform::gdi::Hgdi m_font = 0;
  int32_t m_descent = 0;
};
