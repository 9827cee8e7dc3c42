// The image list box's row event (21), run for a row before it is shown.
#include <algorithm>

#include "controls/lists/imagelist/ImageListBox27.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

// The first and the last row painted, the partly shown ones included.
int32_t CImageListBox27::nFirstShownRow() noexcept { return bGridMode() ? firstItem_ : nFirstVisibleRow(); }

// A visible count of 0 is taken as one row, and the end is cut to the list: first row 10 with 5
// shown of 12 rows gives min(14, 11) = 11. An empty list gives -1 or less, so a loop up to it does
// not run.
int32_t CImageListBox27::nLastShownRow() noexcept {
  const int32_t shown = bGridMode() ? shownCount_ : std::max(nVisibleRows(), 1);
  return std::min(nFirstShownRow() + shown - 1, nGetRowCount() - 1);
}

bool CImageListBox27::bRowShown(int32_t row) noexcept {
  return hWnd() && row >= nFirstShownRow() && row <= nLastShownRow();
}

bool CImageListBox27::bRunRowEvent(int32_t row) noexcept {
  const bool wasRunning = rowEventRunning_;
  const int32_t wasRow = rowEventRow_;
  rowEventRunning_ = true;
  rowEventRow_ = row;
  // The event's code may drop other references to the field, so it holds one of its own until the
  // saved members are back. Saving them lets an outer event go on after a nested one.
  nAddReference();
  RunEvent(kRowEvent);
  const bool alive = hWnd() && ui::IsWindow(hWnd());
  rowEventRunning_ = wasRunning;
  rowEventRow_ = wasRow;
  nReleaseReference();
  return alive;
}

void CImageListBox27::OnRowChanged(int32_t row, uint32_t flags) noexcept {
  // A row changed by the row event's own code does not run the event again, which would recurse.
  if (!rowEventRunning_) {
    if (fillMode == kFillBrowse || bRowShown(row)) {
      if (!bRunRowEvent(row)) return;
    } else if (CImageRow* image = pImageRow(row)) {
      image->flags |= CImageRow::kRowEventPending;
    }
  }
  if (!bGridMode()) return CListBox::OnRowChanged(row, flags);
  // The list box's row rectangles are not the cells.
  CListBox::OnRowChanged(row, flags & ~kRowChangedRepaint);
  if (!hWnd()) return;
  RefreshGrid();
  const ui::Rect cell = MovedByOffsets(GetItemRect(row));
  if (flags & kRowChangedRepaint) ui::InvalidateRect(hWnd(), &cell, false);
}

bool CImageListBox27::bRunPendingRowEvents() noexcept {
  if (fillMode == kFillBrowse || !hWnd()) return true;
  const int32_t last = nLastShownRow();
  for (int32_t row = nFirstShownRow(); row <= last; ++row) {
    CImageRow* image = pImageRow(row);
    if (!image || !(image->flags & CImageRow::kRowEventPending)) continue;
    // Cleared before the event runs, because its code may delete the row and image would then be
    // stale.
    image->flags &= uint16_t(~CImageRow::kRowEventPending);
    if (!bRunRowEvent(row)) return false;
  }
  return true;
}
