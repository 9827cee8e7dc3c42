// Scroll bars of the list box, scrolling by rows with the window's contents
// moved, pixel scrolling, horizontal extent and offset, and the tab stops
// of tab-separated rows.
#include <algorithm>
#include <cstdlib>

#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/tooltip/ToolTipPopup.h"
#include "platform/gdi/Text.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

namespace {

// Pixel positions must stay inside the scroll bar's 16-bit range.
constexpr int64_t kMostPixelPages = 50, kMostPixelRange = 65535;
constexpr size_t kMostTabStops = 80;

}  // namespace

// Scroll bars.

bool CListBox::bNeedsVerticalScrollBar(int32_t height) noexcept {
  if (columnsPerLine > 1 || verticalScrollMode == kBarNever) return false;
  if (verticalScrollMode == kBarAlways || topPixelOffset_ > 0) return true;
  const int32_t count = nGetRowCount();
  if (count == 0) return false;
  if (firstVisible_ > 0) return true;
  // The rows the height holds from the top, the last one perhaps cut.
  int32_t whole = 0;
  const int32_t rows = nRowsInLength(0, height, &whole);
  const bool cut = whole < rows;
  // Hidden rows take no place.
  const int32_t shown = nShownRowsBetween(0, count);
  return rows < shown || (rows == shown && cut);
}

bool CListBox::bNeedsHorizontalScrollBar(int32_t width) noexcept {
  if (horizontalScrollMode == kBarNever) return false;
  if (horizontalScrollMode == kBarAlways) return true;
  if (bIsMultiColumn()) return int64_t(nColumnsOfRows()) * nColumnWidth() > width;
  return widestRow_ > width;
}

bool CListBox::bShowScrollBar(uint32_t style, bool needed) noexcept {
  const uint32_t now = ui::WindowWord(hWnd(), ui::GWL_STYLE);
  if (((now & style) != 0) == needed) return false;
  ui::SetWindowWord(hWnd(), ui::GWL_STYLE, needed ? now | style : now & ~style);
  ui::SetWindowPosition(hWnd(), 0, 0, 0, 0, 0,
                        ui::SWP_NOMOVE | ui::SWP_NOSIZE | ui::SWP_NOZORDER | ui::SWP_NOACTIVATE | ui::SWP_FRAMECHANGED);
  // The bar takes its room from the client area, which the field follows.
  ui::Rect client{};
  ui::ClientRect(hWnd(), &client);
  ui::SendMessage(hWnd(), ui::WM_SIZE, ui::SIZE_RESTORED, ui::MakeLParam(client.Width(), client.Height()));
  return true;
}

// The size change a bar makes follows the other bar in turn: a bar taking
// room only makes the other one more needed, so this settles.
void CListBox::FollowBarNeeds() noexcept {
  // A drop-down keeps the bars its owner sizes it with.
  if (owningCombo || !hWnd()) return;
  bool changed = false;
  if (verticalScrollMode == kBarAutomatic && !bIsMultiColumn())
    changed = bShowScrollBar(ui::WS_VSCROLL, bNeedsVerticalScrollBarField());
  if (horizontalScrollMode == kBarAutomatic && hWnd())
    changed = bShowScrollBar(ui::WS_HSCROLL, bNeedsHorizontalScrollBarForWidth(nFieldWidth())) || changed;
  if (changed && hWnd()) ui::InvalidateRect(hWnd(), nullptr, false);
}

void CListBox::UpdateScrollBars() noexcept {
  if (horizontalScrollMode == kBarNever || !hWnd()) return;
  if (horizontalScrollMode == kBarAutomatic && !bNeedsHorizontalScrollBarForWidth(nFieldWidth())) {
    const ui::ScrollInfo disabled{sizeof(ui::ScrollInfo), ui::SIF_DISABLENOSCROLL | ui::SIF_PAGE | ui::SIF_RANGE, 0, 1,
                                  2, 0, 0};
    ui::SetScrollInfo(hWnd(), ui::SB_HORZ, &disabled, true);
    return;
  }
  UpdateHorizontalExtent();
  UpdateVerticalScroll();
  UpdateHorizontalScroll();
  UpdateHorizontalScrollPos();
}

int32_t CListBox::nGetVerticalScrollRange(int32_t* maximum, int32_t* page) noexcept {
  const int32_t count = nGetRowCount();
  if (bIsPixelScrolling()) {
    *maximum = nGetRowsHeight(-1);
    *page = nFieldHeight();
    return *maximum;
  }
  // Hidden rows take no place on the bar; rows of their own heights take
  // the page laid out from the first visible row.
  const int32_t rows = bOwnRowHeights() ? std::max(pageRows_ + (partialLastRow_ ? 1 : 0), 1) : nPageRows();
  const int32_t first = nShownRowsBetween(0, firstVisible_);
  int32_t n = nShownRowsBetween(0, count);
  if (first > 0) n = std::max(n, first + rows - (partialLastRow_ ? 1 : 0));
  *page = rows - (partialLastRow_ && rows > 1 ? 1 : 0);
  // The history band's entries come first on the bar.
  *maximum = std::max(n, 1) - 1 + int32_t(historyBand_.rows.size());
  return *maximum;
}

void CListBox::UpdateVerticalScrollRange() noexcept {
  if (!hWnd()) return;
  int32_t maximum = 0, page = 0;
  nGetVerticalScrollRange(&maximum, &page);
  const ui::ScrollInfo info{sizeof(ui::ScrollInfo), ui::SIF_RANGE | ui::SIF_PAGE, 0, maximum, uint32_t(page), 0, 0};
  ui::SetScrollInfo(hWnd(), ui::SB_VERT, &info, true);
}

void CListBox::UpdateVerticalScroll() noexcept {
  UpdateVerticalScrollRange();
  SetVerticalScrollPos();
}

int32_t CListBox::nGetVerticalScrollPos() noexcept {
  if (!bIsPixelScrolling()) {
    const int32_t first = nShownRowsBetween(0, firstVisible_);
    return first > 0 ? first + int32_t(historyBand_.rows.size()) : 0;
  }
  return int32_t(std::min<int64_t>(nPixelsAbove(firstVisible_) + topPixelOffset_, INT32_MAX));
}

bool CListBox::bFillAfterResize() noexcept {
  const int32_t count = nGetRowCount();
  if (count == 0 || (firstVisible_ == 0 && topPixelOffset_ == 0)) return false;
  if (count - firstVisible_ >= pageRows_) return false;
  ScrollToBottom();
  return true;
}

void CListBox::PostScrollToRow(int32_t row) noexcept {
  pendingScrollRow_ = nClampRow(row);
  if (hWnd()) ui::PostMessage(hWnd(), kMsgScrollToRow, 1, pendingScrollRow_);
}

void CListBox::SetVerticalScrollPos() noexcept {
  if (hWnd()) ui::SetScrollPosition(hWnd(), ui::SB_VERT, nGetVerticalScrollPos(), true);
}

void CListBox::UpdateHorizontalExtent() noexcept { contentWidth_ = widestRow_; }

// A multi-column list's bar counts columns: every column of the rows, a
// page of the columns shown; others count the pixels of the rows' width.
void CListBox::UpdateHorizontalScroll() noexcept {
  if (horizontalScrollMode == kBarNever || !hWnd()) return;
  const bool columns = bIsMultiColumn();
  const int32_t maximum = columns ? nColumnsOfRows() - 1 : contentWidth_ - 1;
  const int32_t page = columns ? columnsPerLine : nSidewaysPage();
  const ui::ScrollInfo info{
      sizeof(ui::ScrollInfo), ui::SIF_RANGE | ui::SIF_PAGE, 0, std::max(maximum, 0), uint32_t(std::max(page, 0)), 0, 0};
  ui::SetScrollInfo(hWnd(), ui::SB_HORZ, &info, true);
}

void CListBox::UpdateHorizontalScrollPos() noexcept {
  if (horizontalScrollMode == kBarNever || !hWnd()) return;
  const int32_t position = bIsMultiColumn() ? firstVisible_ / nPageRows() : horizontalOffset_;
  ui::SetScrollPosition(hWnd(), ui::SB_HORZ, position, true);
}

void CListBox::SetHorizontalScrollOffset(int32_t offset) noexcept {
  UpdateHorizontalExtent();
  offset = std::max(std::min(offset, contentWidth_ - nSidewaysPage()), 0);
  if (offset == horizontalOffset_) return;
  const int32_t dx = horizontalOffset_ - offset;
  horizontalOffset_ = offset;
  if (!hWnd()) return;
  ScrollHorizontally(dx, 0);
  if (bNeedsHorizontalScrollBarForWidth(nFieldWidth())) {
    UpdateHorizontalScroll();
    UpdateHorizontalScrollPos();
  } else {
    ui::InvalidateRect(hWnd(), nullptr, false);
  }
}

void CListBox::RefreshAfterChange(uint32_t flags, int32_t oldCount, bool force) noexcept {
  int32_t count = nGetRowCount();
  if (bBrowsing() && count > 0 && !(flags & kRefreshRowsKnown) && !content_.bTimerRunning() &&
      !content_.bCheckStillHasRows(!(flags & kRefreshMovesFile)))
    count = nGetRowCount();
  if (currentRow_ >= count) currentRow_ = -1;
  if (!force && count == oldCount) return;
  // A frozen list is laid out when its drawing is turned back on.
  if (byFlags & kFlagFrozen) return;
  nRecomputeVisibleRows();
  if (!hWnd()) return;
  UpdateVerticalScroll();
  UpdateScrollBars();
  FollowBarNeeds();
}

// Pixel scrolling.

bool CListBox::bIsPixelScrolling() noexcept {
  if (forcedPixelScrolling) return true;
  const int64_t total = bOwnRowHeights() ? nGetRowsHeight(-1) : int64_t(rowHeight_) * nGetRowCount();
  if (total > kMostPixelPages * nFieldHeight() || 4 * total > kMostPixelRange) return false;
  if (bBrowsing() && (!browsePixelScrolling || variableRowHeights)) return false;
  return pixelScrolling != 0;
}

void CListBox::SetTopPixelOffset(int32_t offset, bool refresh) noexcept {
  topPixelOffset_ = bIsPixelScrolling() ? std::clamp(offset, 0, std::max(nGetRowHeight(firstVisible_), 1) - 1) : 0;
  if (!refresh) return;
  nRecomputeVisibleRows();
  SetVerticalScrollPos();
  if (hWnd()) ui::InvalidateRect(hWnd(), nullptr, false);
}

int32_t CListBox::nRowsForPixelOffset(int32_t pixels, int32_t* rest) noexcept {
  *rest = 0;
  if (pixels < 1) return 0;
  if (bOwnRowHeights()) return nWalkRowsForPixelOffset(pixels, rest);
  *rest = pixels % rowHeight_;
  return pixels / rowHeight_;
}

void CListBox::SetPixelScrollPosition(int32_t pixels) noexcept {
  pixelScroll_ = pixels;
  int32_t rest = 0;
  const int32_t lines = nRowsForPixelOffset(pixels, &rest);
  const int32_t first = bHidesRows() ? nStepShownRows(0, lines) : std::clamp(lines, 0, std::max(nGetRowCount() - 1, 0));
  if (first != firstVisible_) {
    topPixelOffset_ = rest;
    GoToRowLine(first, true);
    return;
  }
  ScrollVerticallyBy(rest - topPixelOffset_);
  topPixelOffset_ = rest;
  SetVerticalScrollPos();
  nRecomputeVisibleRows();
}

// Finger panning. A list that does not scroll by pixels moves by whole
// rows once the pan has covered one; until then the step is refused, so
// the finger's distance keeps adding up.
bool CListBox::bPanVertically(int32_t pixels) noexcept {
  if (pixels == 0) return true;
  const int64_t offset = int64_t(nGetRowsHeight(firstVisible_)) + topPixelOffset_;
  const int64_t target = offset + pixels;
  if (target < 0) {
    ScrollToTop();
    return false;
  }
  if (target + nRowsAreaHeight() >= nGetRowsHeight(-1)) {
    ScrollToBottom(false, true);
    return false;
  }
  const int32_t first = firstVisible_, rest = topPixelOffset_;
  if (bIsPixelScrolling()) SetPixelScrollPosition(int32_t(target));
  else if (!bOwnRowHeights()) nSetFirstVisibleRow(nClampRow(int32_t(target / std::max(rowHeight_, 1))));
  else {
    int32_t into = 0;
    nSetFirstVisibleRow(nStepShownRows(0, nWalkRowsForPixelOffset(int32_t(std::min<int64_t>(target, INT32_MAX)), &into)));
  }
  if (first == firstVisible_ && rest == topPixelOffset_) return false;
  if (hWnd()) ui::UpdateWindow(hWnd());
  return true;
}

// A pan past the right end stops at the end; one before the start is
// refused.
bool CListBox::bPanSideways(int32_t pixels) noexcept {
  if (pixels == 0) return true;
  const int64_t target = int64_t(horizontalOffset_) + pixels;
  if (target < 0) return false;
  const int32_t before = horizontalOffset_;
  SetHorizontalScrollOffset(int32_t(std::min<int64_t>(target, INT32_MAX)));
  return horizontalOffset_ != before;
}

// Scrolling by rows.

bool CListBox::bScrollRows(int32_t rows, bool* stopped) noexcept {
  *stopped = false;
  const int32_t count = nGetRowCount();
  if (count == 0 || rows == 0) return false;
  HideToolTip();
  if (bBrowsing() && extraFirstRow && int64_t(firstVisible_) + rows < 0) rows = -firstVisible_;
  if (rows > 0) {
    if (bIsRowFullyVisible(count - 1)) return false;
    const int64_t page = bIsMultiColumn() ? nColumnPageRows() : std::max(pageRows_, 1);
    const int64_t last = int64_t(firstVisible_) + page - 1 + rows;
    if (last >= count && !(bBrowsing() && bMayHaveMoreRows())) {
      *stopped = last == count;
      ScrollToBottom();
      return false;
    }
  } else if (firstVisible_ == 0 && topPixelOffset_ == 0) {
    if (bBrowsing()) bMoveCacheWindow(rows);
    return false;
  } else if (int64_t(firstVisible_) + rows < 0) {
    ScrollToTop();
    return false;
  }
  return !bBrowsing() || bMoveCacheWindow(rows);
}

// A visible tooltip of the list's window would be left over rows that move.
void CListBox::HideToolTip() noexcept {
  CToolTipPopup* popup = pWindow ? pWindow->pToolTipPopup : nullptr;
  if (popup && popup->hWnd() && ui::IsWindowVisible(popup->hWnd())) ui::ShowWindow(popup->hWnd(), ui::SW_HIDE);
}

// Moves the content model's cache window by rows, keeping its size. A move
// the cache cannot make row by row is left to the re-read of SyncCache.
// False when the list has settled itself (no more rows, or a cut move).
bool CListBox::bMoveCacheWindow(int32_t rows) noexcept {
  if (!content_.bBound() || !bCacheMatchesView()) return true;
  const int32_t cached = content_.nCachedRows(), first = content_.nFirstRow();
  const int32_t target = std::max(firstVisible_ + rows - (extraFirstRow ? 1 : 0), 0);
  const int32_t steps = target - first;
  if (steps == 0 || std::abs(steps) >= cached) return true;
  int32_t moved = 0;
  const int32_t saved = content_.nSaveFilePosition();
  const int32_t result = content_.nScroll(steps, &moved);
  content_.GiveBackPosition(saved);
  if (moved > 0) content_.DropFrontRows(first + moved);
  else if (moved < 0) content_.TruncateCache(cached);
  if (result == CListContent::kUnbound) return true;
  if (result == 1) {
    ScrollToTop();
    return false;
  }
  if (moved == steps) return true;
  nMoveFirstVisibleRow(firstVisible_ + moved);
  nRecomputeVisibleRows();
  if (hWnd()) ui::InvalidateRect(hWnd(), nullptr, false);
  return false;
}

bool CListBox::bLineDownOne() noexcept {
  bool stopped = false;
  const int32_t line = nRowBlockSize();
  if (!bScrollRows(line, &stopped)) {
    // A pixel-scrolling list left with its last row off the bottom edge
    // brings that row's bottom onto the edge.
    const int32_t count = nGetRowCount();
    if (count > 0 && bIsPixelScrolling() && firstVisible_ + visibleRows_ >= count) ScrollToBottom();
    return false;
  }
  const int32_t rowHeight = nGetRowHeight(firstVisible_), height = rowHeight - topPixelOffset_;
  pixelScroll_ += rowHeight;
  // What is still to be painted is painted where it stands before it moves.
  RepaintNow();
  ResetPixelOffsets();
  if (!nMoveFirstVisibleRow(nStepShownRows(firstVisible_, line))) return false;
  ScrollVerticallyBy(height);
  return true;
}

bool CListBox::bLineUpOne() noexcept {
  bool stopped = false;
  const int32_t line = nRowBlockSize();
  if (!bScrollRows(-line, &stopped)) {
    ResetPixelOffsets();
    return false;
  }
  // The row that comes into view.
  const int32_t rowHeight = nGetRowHeight(nStepShownRows(firstVisible_, -line)), height = rowHeight + topPixelOffset_;
  pixelScroll_ -= rowHeight;
  // What is still to be painted is painted where it stands before it moves.
  RepaintNow();
  ResetPixelOffsets();
  if (!nMoveFirstVisibleRow(nStepShownRows(firstVisible_, -line))) return false;
  ScrollVerticallyBy(-height);
  return true;
}

void CListBox::LineDown() noexcept {
  if (bRefillIfSourceChanged()) return;
  if (columnsPerLine > 1) ScrollColumnPage(true);
  else bLineDownOne();
}

void CListBox::LineUp() noexcept {
  if (bRefillIfSourceChanged()) return;
  if (columnsPerLine > 1) ScrollColumnPage(false);
  else bLineUpOne();
}

void CListBox::ScrollToTop() noexcept {
  if (bAtTop()) return;
  ResetPixelOffsets();
  nMoveFirstVisibleRow(0);
  pixelScroll_ = 0;
  if (!hWnd()) return;
  ui::InvalidateRect(hWnd(), nullptr, false);
  UpdateVerticalScroll();
}

void CListBox::ScrollToBottom(bool keepPosition, bool check) noexcept {
  const int32_t count = nGetRowCount();
  if (check && bAtBottom()) return;
  const bool keep = keepPosition && bBrowsing();
  const int32_t saved = keep ? content_.nSaveFilePosition() : 0;
  // Columns of rows end on a whole column, never on a pixel offset.
  if (count > 0 && bIsPixelScrolling() && !bIsMultiColumn()) {
    SetPixelScrollPosition(std::max(nGetRowsHeight(-1) - nRowsAreaHeight(), 0));
  } else {
    ResetPixelOffsets();
    nMoveFirstVisibleRow(INT32_MAX);
    pixelScroll_ = int32_t(std::min<int64_t>(nPixelsAbove(firstVisible_), INT32_MAX));
  }
  if (keep) content_.GiveBackPosition(saved);
  if (hWnd()) ui::InvalidateRect(hWnd(), nullptr, false);
}

// The rows a page moves: every column of a multi-column page.
int32_t CListBox::nPageMoveRows() noexcept { return std::max(nGetPageRowCount(), 1); }

// A page of rows towards the end (1) or the start (-1).
void CListBox::ScrollPage(int32_t direction) noexcept {
  const int32_t rows = direction > 0 ? nPageMoveRows() : -nPageBackRows();
  bool stopped = false;
  if (!bScrollRows(rows, &stopped)) return;
  pixelScroll_ += direction * nFieldHeight();
  ResetPixelOffsets();
  nSetFirstVisibleRow(bHidesRows() ? nStepShownRows(firstVisible_, rows) : firstVisible_ + rows);
}

void CListBox::ScrollRowsOneByOne(int32_t rows) noexcept {
  for (int32_t step = 0; step < std::abs(rows); ++step)
    if (!(rows > 0 ? bLineDownOne() : bLineUpOne())) return;
}

void CListBox::ScrollColumnPage(bool forward) noexcept {
  const int32_t rows = forward ? nPageRows() : -nPageRows();
  bool stopped = false;
  if (!bScrollRows(rows, &stopped)) return;
  GoToRowLine(firstVisible_ + rows, false);
}

void CListBox::GoToRowLine(int32_t row, bool keepOffsets) noexcept {
  if (!keepOffsets) ResetPixelOffsets();
  nMoveFirstVisibleRow(row);
  nRecomputeVisibleRows();
  SetVerticalScrollPos();
  if (bIsMultiColumn()) {
    UpdateHorizontalScroll();
    UpdateHorizontalScrollPos();
  }
  if (hWnd()) ui::InvalidateRect(hWnd(), nullptr, false);
}

// A row of a browsing list within a thousandth of its rows from the last
// page, while the rows are not being read in the background.
bool CListBox::bNearTheEnd(int32_t row) noexcept {
  const int32_t count = nGetRowCount();
  if (!bBrowsing() || count == 0 || content_.bTimerRunning()) return false;
  return double(count - visibleRows_ - row) / count < 0.001;
}

void CListBox::ScrollToRow(int32_t row) noexcept {
  const int32_t count = nGetRowCount();
  if (!hWnd() || count == 0) return;
  if (row <= 0) {
    ScrollToTop();
    return;
  }
  if (topPixelOffset_) {
    ResetPixelOffsets();
    ui::InvalidateRect(hWnd(), nullptr, false);
  }
  if (row == firstVisible_) return;
  if (row == firstVisible_ + 1) {
    bLineDownOne();
  } else if (row == firstVisible_ - 1) {
    bLineUpOne();
  } else if (bBrowsing() && std::abs(int64_t(row) - firstVisible_) <= visibleRows_ + 1) {
    ScrollRowsOneByOne(row - firstVisible_);
  } else if (bNearTheEnd(row) || int64_t(row) + pageRows_ > count) {
    ScrollToBottom(true, true);
  } else {
    pixelScroll_ = int32_t(std::min<int64_t>(int64_t(row) * rowHeight_, INT32_MAX));
    GoToRowLine(row, false);
  }
}

void CListBox::GetScrollRects(int32_t dy, ui::Rect* scroll, ui::Rect* clip, ui::Rect* uncovered) noexcept {
  const int32_t width = nFieldWidth(), height = nFieldHeight();
  *clip = {0, 0, width, height};
  if (dy > 0) {
    *scroll = {0, dy, width, height};
    *uncovered = {0, height - dy, width, height};
  } else {
    *scroll = {0, 0, width, height + dy};
    *uncovered = {0, 0, width, -dy};
  }
}

void CListBox::ScrollVerticallyBy(int32_t dy) noexcept {
  if (!hWnd() || dy == 0 || (byFlags & kFlagFrozen)) return;
  ui::Rect scroll, clip, uncovered;
  GetScrollRects(dy, &scroll, &clip, &uncovered);
  if (std::abs(dy) >= nFieldHeight() || bRepaintsScrolledContents()) {
    ui::InvalidateRect(hWnd(), nullptr, false);
    return;
  }
  // Pixels still to be painted would move unpainted.
  RepaintNow();
  ui::ScrollWindow(hWnd(), 0, -dy, &scroll, &clip, 0, nullptr, owningCombo ? 0 : ui::SW_SCROLLCHILDREN);
  ui::InvalidateRect(hWnd(), &uncovered, false);
}

// Invalidation and width.

void CListBox::InvalidateFromRow(int32_t row) noexcept {
  if (!hWnd()) return;
  ui::Rect rect{0, 0, nFieldWidth(), nFieldHeight()};
  if (row > firstVisible_) rect.top = std::min(GetRowRect(row).top, rect.bottom);
  ui::InvalidateRect(hWnd(), &rect, false);
}

void CListBox::GetRowsArea(ui::Rect* out) noexcept { *out = {0, 0, nFieldWidth(), nFieldHeight()}; }

void CListBox::OnWidthChanged(int32_t width) noexcept {
  if (width == lastWidth_) return;
  lastWidth_ = width;
  // Texts with ESC "C" markup are measured against the width.
  const std::u16string widthMarkup{kEscape, u'C'};
  for (int32_t row = firstVisible_; row < firstVisible_ + visibleRows_; ++row)
    if (const std::u16string* text = pszGetRowText(row); text && text->find(widthMarkup) != std::u16string::npos)
      InvalidateRow(row);
  EnsureCurrentVisible();
}

void CListBox::MeasureTabStops() noexcept {
  tabStopsMeasured_ = true;
  tabStops_.clear();
  const std::u16string* text = pszGetRowText(0);
  if (!text) return;
  const int32_t letter = std::max(nTextWidth(u"E"), 1);
  for (size_t start = 0, tab; tabStops_.size() < kMostTabStops && (tab = text->find(u'\t', start)) != text->npos;
       start = tab + 1)
    tabStops_.push_back(std::max(int32_t(tab - start) * letter, 1));
}

// The scroll bars' messages.

bool CListBox::bAtBottom() noexcept {
  const int32_t count = nGetRowCount();
  return count == 0 || nGetLastVisibleRow() >= count - 1;
}

void CListBox::OnVerticalScroll(int32_t code, int32_t position) noexcept {
  enum { kLineUp, kLineDown, kPageUp, kPageDown, kThumbPosition, kThumbTrack, kTop, kBottom, kEndScroll };
  // A browsing list follows a dragged thumb only when asked to.
  if (code == kThumbTrack && bBrowsing() && !liveThumbTracking) code = kEndScroll;
  switch (code) {
    case kLineUp: LineUp(); break;
    case kLineDown: LineDown(); break;
    case kPageUp: PageUp(); break;
    case kPageDown: PageDown(); break;
    case kThumbPosition:
    case kThumbTrack:
      if (!historyBand_.rows.empty() && !bIsPixelScrolling()) {
        // A position within the band's entries is the top of the list.
        if (position <= int32_t(historyBand_.rows.size())) return ScrollToTop();
        position -= int32_t(historyBand_.rows.size());
      }
      if (bIsPixelScrolling()) SetPixelScrollPosition(std::max(position, 0));
      else if (bHidesRows()) nSetFirstVisibleRow(nStepShownRows(0, std::max(position, 0)));
      else nSetFirstVisibleRow(nClampRow(nSnapToLine(position)));
      break;
    case kTop: ScrollToTop(); break;
    case kBottom: ScrollToBottom(); break;
    case kEndScroll: UpdateVerticalScroll(); break;
    default: break;
  }
}

namespace {

// The codes of the horizontal scroll message.
enum { kLineLeft, kLineRight, kPageLeft, kPageRight, kThumbPosition, kThumbTrack, kLeft, kRight, kEndScroll };

}  // namespace

void CListBox::ScrollToColumnOf(int32_t row) noexcept {
  const int32_t perColumn = nPageRows();
  if (row == firstVisible_) return;
  if (int64_t(row) == int64_t(firstVisible_) + perColumn) return ScrollColumnPage(true);
  if (int64_t(row) == int64_t(firstVisible_) - perColumn) return ScrollColumnPage(false);
  GoToRowLine(row, false);
}

void CListBox::OnHorizontalScroll(int32_t code, int32_t position) noexcept {
  constexpr int32_t kLineStep = 10;
  if (bIsMultiColumn()) return ScrollByColumns(code, position);
  UpdateHorizontalExtent();
  const int32_t width = nSidewaysPage();
  if (contentWidth_ <= width) return;
  const int32_t h = horizontalOffset_;
  switch (code) {
    case kLineLeft: SetHorizontalScrollOffset(h - kLineStep); break;
    case kLineRight: SetHorizontalScrollOffset(h + kLineStep); break;
    case kPageLeft: SetHorizontalScrollOffset(h - width); break;
    case kPageRight: SetHorizontalScrollOffset(h + width); break;
    case kThumbPosition:
    case kThumbTrack: SetHorizontalScrollOffset(position); break;
    case kLeft: SetHorizontalScrollOffset(0); break;
    case kRight: SetHorizontalScrollOffset(contentWidth_ - width); break;
    case kEndScroll:
      UpdateHorizontalScroll();
      UpdateHorizontalScrollPos();
      break;
    default: break;
  }
}

// The horizontal bar of a multi-column list moves it a column at a time,
// or to the column of the thumb's position.
void CListBox::ScrollByColumns(int32_t code, int32_t position) noexcept {
  switch (code) {
    case kLineLeft:
    case kPageLeft: ScrollColumnPage(false); break;
    case kLineRight:
    case kPageRight:
    case kRight: ScrollColumnPage(true); break;
    case kThumbPosition:
    case kThumbTrack:
      ScrollToColumnOf(int32_t(std::clamp<int64_t>(int64_t(std::max(position, 0)) * nPageRows(), 0, INT32_MAX)));
      break;
    case kLeft: GoToRowLine(0, false); break;
    case kEndScroll:
      UpdateHorizontalScroll();
      UpdateHorizontalScrollPos();
      break;
    default: break;
  }
}
