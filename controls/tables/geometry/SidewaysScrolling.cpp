// Sideways scrolling of a table's columns: the scrollable width is the
// columns' total, a scroll bar is needed when the columns cannot be fitted
// into the client width, and the row selector stays in place while the
// columns beside it scroll.
#include <algorithm>

#include "controls/objectmodel/layout/ScrollSettings.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "platform/ui/Paint.h"
#include "platform/ui/ScrollBars.h"

namespace ui = platform::ui;

void CTable::UpdateHorizontalExtent() noexcept {
  // The fixed area stays in place while scrolling, so its width is no part of the scrollable
  // content. With 300 left, an offset of 200 and a page of 150, the content is set to 350 and the
  // offset stays valid.
  const int32_t total = nColumnsWidth(0, int32_t(displayOrder.size()), 0) - nFixedAreaWidth();
  // Columns that shrank while scrolled keep the offset reachable.
  SetContentWidth(std::max(total, nHorizontalOffset() + nSidewaysPage()));
}

// The two fixed modes decide before the columns are measured, and columns that run down leave the
// question to the rows.
bool CTable::bNeedsHorizontalScrollBarForWidth(int32_t width) noexcept {
  // A horizontal table's columns run down; its horizontal bar is the rows'.
  if (horizontal) return bNeedsVerticalScrollBar(width);
  if (horizontalScrollMode == kBarNever) return false;
  if (horizontalScrollMode == kBarAlways) return true;
  return bNeedSideScroll(width);
}

bool CTable::bNeedSideScroll(int32_t extent) noexcept {
  const int32_t total = nColumnsWidth(0, int32_t(displayOrder.size()), 0);
  // One pixel of excess is tolerated. At the current width, outside a guarded layout, the columns
  // stand as they are and excess means scrolling; for another width, or during such a layout, it
  // matters whether they could still be fitted.
  if (extent + 1 < total) return (extent == nAcross() && !layoutGuard) || !bColumnsFitInto(extent);
  // Columns that fit but are still scrolled keep the need, or there would be no way back to offset
  // 0.
  return nHorizontalOffset() > 0;
}

bool CTable::bColumnsFitInto(int32_t extent) const noexcept {
  const int32_t total = nColumnsWidth(0, int32_t(displayOrder.size()), 0);
  // A visible fill column absorbs the whole difference. At 120 wide, with an extent of 400 and a
  // total of 450, it would shrink to 70, which fits if its minimum is no more than that.
  if (const CTableColumn* fill = pGetColumn(fillColumn); fill && fill->visible)
    return fill->nWidth() + extent - total >= fill->nMinimumWidth();
  const SWidthShares shares = ShareWidth(nWidth - nBaseWidth);
  int64_t sum = nFixedAreaWidth();
  bool weighted = false;
  for (int32_t c = 0; c < columnCount; ++c) {
    const CTableColumn* column = columns[size_t(c)];
    if (!column->visible) continue;
    weighted = weighted || column->widthWeight != 0;
    // Weighted columns count at their base width plus their share of the control's growth, the
    // others at their present width.
    sum += column->widthWeight != 0 ? column->baseWidth + shares.shares[size_t(c)] : column->nWidth();
  }
  // Without a visible weighted column nothing can give way, so the answer is no even if the sum is
  // small enough.
  return weighted && sum <= int64_t(extent) + 1;
}

void CTable::ScrollHorizontally(int32_t dx, int32_t) noexcept {
  if (!hWnd() || dx == 0) return;
  const int32_t fixed = nFixedAreaWidth();
  // A move longer than a page leaves no drawn column to reuse, so everything is repainted. A
  // shorter one shifts the part beside the fixed area.
  if (horizontal || std::abs(dx) > nSidewaysPage()) {
    ui::InvalidateRect(hWnd(), nullptr, false);
    ui::UpdateWindow(hWnd());
  } else {
    ScrollWindowHorizontally(dx, fixed, 0, nTableHeight());
  }
  // The editors are placed again in both cases, since they must follow the columns' new offset.
  PlaceEditors(false);
  if (const int32_t row = nCaretRow(); row >= 0 && bIsRowFullyVisible(row)) {
    const ui::Rect focus = GetTableRowRect(row);
    ui::InvalidateRect(hWnd(), &focus, false);
  }
}

void CTable::HorizontalScrollCommand(int32_t command, int32_t thumbPosition) noexcept {
  // The order matters: the values 0 to 8 match the scroll codes Windows sends with its scroll bar
  // messages.
  enum { kLineLeft, kLineRight, kPageLeft, kPageRight, kThumbPosition, kThumbTrack, kLeft, kRight, kEndScroll };
  constexpr int32_t kLineStep = 10;
  if (!bNeedSideScroll(nAcross())) return;
  // The content width is refreshed before any offset is worked out, because the far right end
  // depends on it: 350 of content and a page of 150 give 200.
  UpdateHorizontalExtent();
  const int32_t offset = nHorizontalOffset(), page = nSidewaysPage();
  switch (command) {
    case kLineLeft: SetHorizontalScrollOffset(offset - kLineStep); break;
    case kLineRight: SetHorizontalScrollOffset(offset + kLineStep); break;
    case kPageLeft: SetHorizontalScrollOffset(offset - page); break;
    case kPageRight: SetHorizontalScrollOffset(offset + page); break;
    case kThumbPosition:
    case kThumbTrack: SetHorizontalScrollOffset(thumbPosition); break;
    case kLeft: SetHorizontalScrollOffset(0); break;
    case kRight: SetHorizontalScrollOffset(nContentWidth() - page); break;
    // The end of a scroll moves nothing but still refreshes the bar, while an unknown command
    // leaves before that.
    case kEndScroll: break;
    default: return;
  }
  UpdateHorizontalScroll();
  UpdateHorizontalScrollPos();
}

// In a horizontal table the rows run across, so row scrolling drives the window's horizontal bar
// and column scrolling the vertical one; the three methods after this keep to the same exchange.
void CTable::UpdateVerticalScroll() noexcept {
  if (!horizontal) return CListBox::UpdateVerticalScroll();
  if (!hWnd() || horizontalScrollMode == kBarNever) return;
  int32_t maximum = 0, page = 0;
  nGetVerticalScrollRange(&maximum, &page);
  SetScrollRange(hWnd(), ui::SB_HORZ, maximum, std::max(page, 0));
  SetVerticalScrollPos();
}

void CTable::SetVerticalScrollPos() noexcept {
  if (!horizontal) return CListBox::SetVerticalScrollPos();
  if (hWnd()) ui::SetScrollPosition(hWnd(), ui::SB_HORZ, nGetVerticalScrollPos(), true);
}

void CTable::UpdateHorizontalScroll() noexcept {
  if (!horizontal) return CListBox::UpdateHorizontalScroll();
  if (!hWnd() || horizontalScrollMode == kBarNever) return;
  UpdateHorizontalExtent();
  // The bar's maximum is inclusive, hence one less than the content: 350 gives 0 to 349, and with
  // a page of 150 the last position is 200.
  SetScrollRange(hWnd(), ui::SB_VERT, std::max(nContentWidth() - 1, 0), std::max(nSidewaysPage(), 0));
}

void CTable::UpdateHorizontalScrollPos() noexcept {
  if (!horizontal) return CListBox::UpdateHorizontalScrollPos();
  if (hWnd() && horizontalScrollMode != kBarNever) ui::SetScrollPosition(hWnd(), ui::SB_VERT, nHorizontalOffset(), true);
}
