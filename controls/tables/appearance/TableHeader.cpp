#include "controls/tables/appearance/TableHeader.h"

#include <new>

#include "controls/appearance/base/PaintContext.h"
#include "controls/appearance/captions/HeaderStyle.h"

CTableHeader::CTableHeader() noexcept : style_(new (std::nothrow) CHeaderStyle) {}

CTableHeader::~CTableHeader() { delete style_; }

int32_t CTableHeader::nDrawSortArrow(platform::ui::Hdc dc, int32_t x, int32_t y, const platform::ui::Rect& title,
                                     bool direction) noexcept {
  if (!style_) return 0;
  style_->SetOuterRect(title);
  const CPaintContext paint{dc, x, y};
  style_->DrawImages(paint, true, direction, 0, false, 0);
  return style_->ImagesRoom(false, true, false).left;
}
