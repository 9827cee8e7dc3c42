#pragma once
// CTableHeader: the header style of the table's column titles, kept out of
// the table painter's sight like the table's frames: the painter hands it
// only the device context, its offsets and the title's rectangle.
#include <cstdint>
#include <string>

#include "platform/ui/Types.h"

class CHeaderStyle;

class CTableHeader {
 public:
  CTableHeader() noexcept;
  ~CTableHeader();
  CTableHeader(const CTableHeader&) = delete;
  CTableHeader& operator=(const CTableHeader&) = delete;

  // The header style; null when it could not be made.
  CHeaderStyle* pStyle() const noexcept { return style_; }
  // A column's title in its rectangle through the header style: its text
  // in the font the header is drawn with, beside the sort arrow of a
  // sorted column (its first frame, the down arrow, when the direction flag
  // is set, else its second). A pressed title takes the frame's pressed
  // shape; a disabled title is drawn in grey.
  void DrawTitle(platform::ui::Hdc dc, int32_t x, int32_t y, const platform::ui::Rect& title,
                 const std::u16string& caption, bool sorted, bool direction, bool pressed,
                 bool disabled) noexcept;
  // The corner over the row selectors: the header's frame and, from a
  // skin, its corner image.
  void DrawCorner(platform::ui::Hdc dc, int32_t x, int32_t y, const platform::ui::Rect& corner) noexcept;

 private:
  CHeaderStyle* style_;
};
