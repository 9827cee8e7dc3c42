// The geometry the list box's scrolling stands on: the rows' total height,
// clamping and snapping rows, the rows the content model's cache holds for
// the view, horizontal scrolling of rows wider than the field and the
// widest row measured so far.
#include <cstdlib>

#include "controls/lists/listbox/ListBox.h"
#include "platform/gdi/Text.h"
#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

// The width of a text in the window's font (0 without a window). A text
// with markup is measured by what it shows; one holding the codes ESC "CC"
// or ESC "CD" cannot be measured (-1).
int32_t CListBox::nTextWidth(const std::u16string& text) noexcept {
  if (!hWnd() || text.empty()) return 0;
  if (text.find(kEscape) == std::u16string::npos) return nPlainTextWidth(text);
  for (const char16_t* code : {u"\x1b" u"CC", u"\x1b" u"CD"})
    if (text.find(code) != std::u16string::npos) return -1;
  CTypedValue value;
  GetMarkupValue(text, value, true, 0);
  const char16_t* shown = nullptr;
  return value.nGetTextW(&shown) == 0 && shown ? nPlainTextWidth(shown) : 0;
}

int32_t CListBox::nPlainTextWidth(const std::u16string& text) noexcept {
  if (text.empty()) return 0;
  ui::Hdc dc = ui::ClientDc(hWnd());
  if (!dc) return 0;
  ui::Size size{};
  gdi::TextExtent(dc, text.c_str(), int32_t(text.size()), &size);
  ui::ReleaseDc(hWnd(), dc);
  return size.cx;
}

int32_t CListBox::nHeightOfRows(int32_t count) noexcept {
  if (count == -1) count = nGetRowCount();
  if (count < 1) return 0;
  if (bOwnRowHeights()) return int32_t(std::min<int64_t>(nPixelsBetween(0, count), INT32_MAX));
  const int64_t perLine = columnsPerLine > 1 ? columnsPerLine : 1;
  // Hidden rows take no height.
  const int64_t lines = bHidesRows() && perLine == 1 ? nShownRowsBetween(0, count) : (int64_t(count) + perLine - 1) / perLine;
  return int32_t(std::min<int64_t>(lines * rowHeight_, INT32_MAX));
}

int32_t CListBox::nGetRowsHeight(int32_t rows) noexcept {
  if (rows >= 0) return nHeightOfRows(rows);
  if (fillMode == kFillMemory && totalHeightValid_) return totalHeight_;
  totalHeight_ = nHeightOfRows(-1);
  totalHeightValid_ = true;
  return totalHeight_;
}

int32_t CListBox::nClampRow(int32_t row) noexcept {
  if (row < 0) return 0;
  const int32_t count = nGetRowCount();
  if (row < count) return row;
  return count > 0 ? count - 1 : 0;
}

// A row of a multi-column layout goes to the start of its line as the
// first visible row counts them; one column keeps every row.
int32_t CListBox::nSnapToLine(int32_t row) noexcept {
  const int32_t perLine = std::max(columnsPerLine, 1);
  if (perLine == 1 || row == firstVisible_) return row;
  return row > firstVisible_ ? row - perLine + 1 : row + perLine - 1;
}

int32_t CListBox::nRowsToFetch(int32_t count) noexcept {
  if (extraFirstRow && firstVisible_ == 0) --count;
  if (count <= 0 && nGetRowCount() > 0) count = 1;
  return count;
}

bool CListBox::bCacheMatchesView() noexcept {
  const int32_t first = std::max(firstVisible_ - (extraFirstRow ? 1 : 0), 0);
  return content_.nFirstRow() == first && content_.nCachedRows() == nRowsToFetch(visibleRows_);
}

void CListBox::ShowRowAtTop(int32_t row) noexcept {
  constexpr int32_t kPagesReadAhead = 10;
  if (nGetRowCount() == 0) return;
  if (int64_t(row) + visibleRows_ >= nGetRowCount())
    LoadRowsUpTo(fillMode == kFillMemory ? int32_t(std::min<int64_t>(row + int64_t(kPagesReadAhead) * visibleRows_, INT32_MAX)) : -1);
  ResetPixelOffsets();
  nSetFirstVisibleRow(nClampRow(row));
}

void CListBox::EnsureCurrentVisible() noexcept {
  if (currentRow_ >= 0 && hWnd()) EnsureRowVisible(currentRow_);
}

void CListBox::ScrollHorizontally(int32_t dx, int32_t position) noexcept {
  if (!hWnd()) return;
  if (std::abs(dx) > nFieldWidth()) {
    ui::InvalidateRect(hWnd(), nullptr, false);
    ui::UpdateWindow(hWnd());
    return;
  }
  ScrollWindowHorizontally(dx, position, 0, nFieldHeight());
  if (currentRow_ >= 0 && bIsRowFullyVisible(currentRow_)) {
    const ui::Rect focus = GetRowRect(currentRow_);
    ui::InvalidateRect(hWnd(), &focus, false);
  }
}

void CListBox::ScrollWindowHorizontally(int32_t dx, int32_t left, int32_t top, int32_t height) noexcept {
  if (dx == 0 || !hWnd()) return;
  const ui::Rect area{left, top, nFieldWidth(), top + height};
  ui::ScrollWindow(hWnd(), dx, 0, &area, &area, 0, nullptr, ui::SW_INVALIDATE);
  if (ui::GetFocus() == hWnd() && selection_.empty()) {
    const ui::Rect first = GetRowRect(0);
    ui::InvalidateRect(hWnd(), &first, false);
  }
  ui::UpdateWindow(hWnd());
}

// The widest row so far grows with a wider row's stored text.
void CListBox::UpdateExtentForRow(int32_t row, uint32_t) noexcept {
  if (nGetControlType() != kControlType || horizontalScrollMode == kBarNever || columnsPerLine > 1) return;
  const std::u16string* text = pszGetRowText(row);
  if (!text) return;
  const int32_t width = nTextWidth(*text);
  if (width < 0 || width <= widestRow_) return;
  const bool wider = widestRow_ > nFieldWidth();
  widestRow_ = width;
  if (!hWnd()) return;
  if (wider != (widestRow_ > nFieldWidth())) {
    UpdateScrollBars();
    FollowBarNeeds();
  }
  if (widestRow_ > nFieldWidth()) {
    UpdateHorizontalExtent();
    UpdateHorizontalScroll();
  }
}

// The widest row found again from every row's text (not for a browsing
// list, whose rows are read as they are shown).
void CListBox::RecomputeExtent() noexcept {
  if (bBrowsing()) return;
  widestRow_ = 0;
  for (int32_t row = 0, count = nGetRowCount(); row < count; ++row) UpdateExtentForRow(row, 0);
}

void CListBox::OnRowChanged(int32_t row, uint32_t flags) noexcept {
  if (row == 0 && !tabStopsMeasured_ && hWnd()) MeasureTabStops();
  if (hWnd() && (flags & kRowChangedRepaint)) InvalidateRow(row);
  UpdateExtentForRow(row, flags & ~kRowChangedRepaint);
}
