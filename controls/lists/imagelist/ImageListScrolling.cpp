// The image list box's scrolling in grid mode: by lines, pages and the
// thumb in the scrolling direction, by pixels across it, to the ends, and
// the moves that keep an item in view.
#include <algorithm>
#include <climits>

#include "controls/lists/imagelist/ImageListBox27.h"
#include "platform/ui/Paint.h"
#include "platform/ui/ScrollBars.h"

namespace ui = platform::ui;

namespace {

enum ScrollCode : int32_t {
  kLineBack = 0,
  kLineForward = 1,
  kPageBack = 2,
  kPageForward = 3,
  kThumbPosition = 4,
  kThumbTrack = 5,
  kTop = 6,
  kBottom = 7,
  kEndScroll = 8,
};
constexpr int32_t kLargeBarMaximum = 32000;

}  // namespace

void CImageListBox27::MoveFirstItem(int32_t items) noexcept {
  // The sum is made in 64 bits so that a large step cannot overflow; it is then cut to 0 or more
  // and brought to the start of a line.
  firstItem_ = nRoundToLine(int32_t(std::clamp<int64_t>(int64_t(firstItem_) + items, 0, INT32_MAX)));
}

// The grid window, the main bar's position and the whole field repainted;
// a tooltip would be left over cells that moved away.
void CImageListBox27::AfterGridScroll() noexcept {
  HideToolTip();
  UpdateVisibleCells();
  SetMainScrollPos();
  if (hWnd()) ui::InvalidateRect(hWnd(), nullptr, false);
  KickImageTimer();
}

// Tells whether the caller still has to move by this many items. False means either that there is
// no room or that Top or Bottom has already made the move and repainted, so callers return without
// touching firstItem_.
bool CImageListBox27::bCanScrollBy(int32_t items) noexcept {
  const int32_t count = nGetRowCount();
  if (count == 0) return false;
  if (items > 0) {
    if (bIsItemFullyShown(count - 1)) return false;
    if (nPageAfter(firstItem_ + items, true) >= count) {
      Bottom();
      return false;
    }
    return true;
  }
  if (items < 0 && firstItem_ < 1) return false;
  if (int64_t(firstItem_) + items < 0) {
    Top();
    return false;
  }
  return true;
}

int32_t CImageListBox27::LineForward() noexcept {
  if (bRefillIfSourceChanged()) return 0;
  const int64_t n = nGetRowCount(), f = int64_t(columns_) * rows_, k = nItemsPerLine(), t = firstItem_;
  // With 4 items a line, a grid of 24 cells and first item 8, the offset branch is taken for 21 to
  // 24 items: for 22, 8 + 24 - 8 = 24 is not below 22 and 8 + 24 - 12 = 20 does not reach it.
  // Other counts move by a whole line.
  if (t + f - 2 * k < n || t + f - 3 * k >= n) {
    lineOffset_ = 0;
    if (!bCanScrollBy(int32_t(k))) return 0;
    MoveFirstItem(int32_t(k));
  } else {
    // The last line is reached: it is shown whole by the line offset.
    lineOffset_ = nLineExtent() - nClientExtent() % nLineExtent();
  }
  AfterGridScroll();
  return 1;
}

int32_t CImageListBox27::LineBack() noexcept {
  if (lineOffset_ < 1) {
    if (!bCanScrollBy(-nItemsPerLine())) return 0;
    MoveFirstItem(-nItemsPerLine());
  } else {
    // A cut first line is shown whole first; firstItem_ moves back only on the next call.
    lineOffset_ = 0;
  }
  AfterGridScroll();
  return 1;
}

int32_t CImageListBox27::PageBack() noexcept {
  const int32_t lines = nClientExtent() / nLineExtent();
  if (lines <= 1) return LineBack();
  // A page is the whole lines that fit: a client extent of 350 with lines of 100 and 4 items gives
  // 3 * 4 = 12 items, so from item 8 the view goes straight to the top.
  const int64_t page = int64_t(lines) * nItemsPerLine();
  if (firstItem_ - page <= 0) {
    Top();
    return 1;
  }
  if (!bCanScrollBy(int32_t(-page))) return 0;
  MoveFirstItem(int32_t(-page));
  AfterGridScroll();
  return 1;
}

int32_t CImageListBox27::PageForward() noexcept {
  const int32_t lines = nClientExtent() / nLineExtent();
  if (lines <= 1) return LineForward();
  const int64_t k = nItemsPerLine(), page = lines * k;
  // Close to the end the view jumps to Bottom, which also sets the line offset. With 24 cells, 4
  // items a line, a page of 12 and first item 0 the sum is 24, so up to 24 items go to the bottom
  // and a longer list moves by 12.
  if (int64_t(columns_) * rows_ + firstItem_ + page - 3 * k >= nGetRowCount()) {
    Bottom();
    return 1;
  }
  if (lineOffset_ > 0) lineOffset_ = 0;
  if (!bCanScrollBy(int32_t(page))) return 0;
  MoveFirstItem(int32_t(page));
  AfterGridScroll();
  return 1;
}

void CImageListBox27::Top() noexcept {
  if (firstItem_ == 0 && lineOffset_ == 0) return;
  lineOffset_ = 0;
  firstItem_ = 0;
  AfterGridScroll();
}

void CImageListBox27::Bottom() noexcept {
  const int32_t count = nGetRowCount();
  firstItem_ = nFirstItemForLast(count - 1);
  // The offset cuts the first line so that the last one ends at the client edge: extent 350 with
  // lines of 100 gives 100 - 50 = 50. The outer remainder turns a full 100 into 0 when the lines
  // fit exactly, as with 300.
  lineOffset_ = (nLineExtent() - nClientExtent() % nLineExtent()) % nLineExtent();
  // Items that all fit from the top are not cut by an offset.
  const int64_t lines = (count + nItemsPerLine() - 1) / nItemsPerLine();
  if (firstItem_ == 0 && lines * nLineExtent() <= nClientExtent()) lineOffset_ = 0;
  AfterGridScroll();
}

int32_t CImageListBox27::nThumbPosition(int32_t bar, int32_t position) noexcept {
  ui::ScrollInfo info{sizeof(ui::ScrollInfo), ui::SIF_ALL, 0, 0, 0, 0, 0};
  // A scroll message carries only 16 bits of position, so for a bar with a larger range the 32-bit
  // track position is read from the bar itself.
  if (hWnd() && ui::ScrollInfoOf(hWnd(), bar, &info) && info.maximum > kLargeBarMaximum) return info.trackPosition;
  return position;
}

void CImageListBox27::OnScroll(int32_t code, int32_t position) noexcept {
  if (nGetRowCount() == 0) return;
  const int32_t bar = bVertical() ? ui::SB_VERT : ui::SB_HORZ;
  switch (code) {
    case kLineBack: LineBack(); break;
    case kLineForward: LineForward(); break;
    case kPageBack: PageBack(); break;
    case kPageForward: PageForward(); break;
    case kThumbPosition:
    case kThumbTrack: {
      const int32_t thumb = std::max(nThumbPosition(bar, position), 0);
      const int32_t target = nRoundToLine(int32_t(std::min<int64_t>(int64_t(thumb / nLineExtent()) * nItemsPerLine(),
                                                                    INT32_MAX)));
      if (code == kThumbTrack) PostScrollToRow(target);
      lineOffset_ = thumb % nLineExtent();
      firstItem_ = target;
      AfterGridScroll();
      break;
    }
    case kTop: Top(); break;
    case kBottom: Bottom(); break;
    case kEndScroll: RefreshScrollBars(); break;
    default: break;
  }
}

void CImageListBox27::OnCrossScroll(int32_t code, int32_t position) noexcept {
  const int32_t bar = bVertical() ? ui::SB_HORZ : ui::SB_VERT;
  switch (code) {
    case kLineBack: return SetCrossOffset(crossOffset_ - kCrossStep);
    case kLineForward: return SetCrossOffset(crossOffset_ + kCrossStep);
    case kPageBack: return SetCrossOffset(crossOffset_ - nCrossClientExtent());
    case kPageForward: return SetCrossOffset(crossOffset_ + nCrossClientExtent());
    case kTop: return SetCrossOffset(0);
    // SetCrossOffset cuts this to the largest offset allowed, and the steps above rely on the same
    // limits.
    case kBottom: return SetCrossOffset(INT32_MAX);
    case kEndScroll: return RefreshScrollBars();
    default:
      if (code < kEndScroll) SetCrossOffset(nThumbPosition(bar, position));
  }
}

void CImageListBox27::SetCrossOffset(int32_t offset) noexcept {
  // Five lines across of 120 pixels in a client of 400 allow an offset up to 200; when they all
  // fit, the limit is 0 and the view cannot move across.
  const int64_t most = std::max<int64_t>(int64_t(minimumLinesAcross) * nCrossExtent() - nCrossClientExtent(), 0);
  offset = int32_t(std::clamp<int64_t>(offset, 0, most));
  if (offset == crossOffset_) return;
  crossOffset_ = offset;
  if (!hWnd()) return;
  ui::InvalidateRect(hWnd(), nullptr, false);
  // With the bar present only its position changes; without it the layout is run again for the
  // present size.
  if (bNeedsCrossBar()) ui::SetScrollPosition(hWnd(), bVertical() ? ui::SB_HORZ : ui::SB_VERT, crossOffset_, true);
  else OnClientSize(nGridWidth(), nGridHeight());
}

void CImageListBox27::EnsureVisible(int32_t index, uint32_t flags) noexcept {
  constexpr uint32_t kToItsLine = 0x1;
  if (index < 0 || index >= nGetRowCount()) return;
  if (!bIsItemFullyShown(index)) {
    // An item above the view, or one asked for with the flag, gets its line at the top; an item
    // below comes in at the bottom edge, with the same offset as in Bottom.
    if (index < firstItem_ || (flags & kToItsLine)) {
      lineOffset_ = 0;
      firstItem_ = nRoundToLine(index);
    } else {
      firstItem_ = nFirstItemForLast(index);
      lineOffset_ = (nLineExtent() - nClientExtent() % nLineExtent()) % nLineExtent();
    }
  }
  // The first line is the one an offset cuts, so an item in it needs the offset taken away.
  if (lineOffset_ > 0 && index < firstItem_ + nItemsPerLine()) {
    lineOffset_ = 0;
    firstItem_ = nRoundToLine(index);
  }
  AfterGridScroll();
}

void CImageListBox27::GoToIndex(int32_t index) noexcept {
  if (nGetRowCount() == 0) return;
  if (index < 0 || index >= nGetRowCount()) return;
  // The row becomes current before the view moves, so the repaint in EnsureVisible already shows
  // it as current.
  SetCurrentRow(index);
  EnsureVisible(index, 0);
}
