// The image list box's drag in grid mode: the held press selects the item
// under the stylus, or the items of the frame from the press point in a
// multiple selection; beyond the grid's edges the grid scrolls by lines.
#include <algorithm>

#include "controls/lists/companions/FieldEvent.h"
#include "controls/lists/imagelist/ImageListBox27.h"
#include "controls/lists/imagelist/ImageListCompanions.h"
#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

// OnGridPointerMove comes before the test of bRowPressed because it ends the press and clears
// shiftRange_ when the window doesn't hold the capture. Past that test the press is still held,
// and item may be -1 when the stylus is outside the cells.
void CImageListBox27::OnDragMove(int32_t x, int32_t y, uint32_t modifiers) noexcept {
  const int32_t item = nHitTest(x, y);
  const bool shift = (modifiers & CFieldEvent::kShift) != 0;
  OnGridPointerMove(x, y);
  if (!bKeysMoveCurrentRow()) return;
  if (hWnd() && ui::GetCapture() == hWnd())
    if (auto* handler = dynamic_cast<CImageListHandler*>(pHandler())) handler->FollowDragEdge(x, y);
  // In a combo's list the selection follows the stylus without a held press; the item already
  // pressed and selected is left alone, so small moves within a cell do nothing.
  if (owningCombo && item >= 0) {
    if (item == nPressedRow() && bIsRowSelected(item)) return;
    OnRowPressed(item);
    SelectRowIfSelectable(item, 0);
    return;
  }
  if (!bRowPressed()) return;
  dragPoint_ = {x, y};
  OnRowPressed(item);
  shiftRange_ = shift;
  if (bMultipleSelection()) {
    if (FrameSelection(shift)) bRunSelectionEvent();
    return;
  }
  if (item < 0 || bIsRowSelected(item)) return;
  SelectRowIfSelectable(item, 0);
  bRunSelectionEvent();
}

// A point past the last item counts as the last item and one before the first as item 0. An empty
// list also gives 0, so callers test the count themselves.
int32_t CImageListBox27::nFrameItem(int32_t x, int32_t y) noexcept {
  return std::clamp(nIndexFromPoint(x, y, true), 0, std::max(nGetRowCount() - 1, 0));
}

// The frame's corners give its first and last item. With 4 items per line, a frame from item 1 to
// item 10 covers places 1 to 2 and selects 1, 2, 5, 6, 9 and 10; contiguous selects all of 1 to
// 10. Returns false when nothing changed, which spares a repaint and a selection event.
bool CImageListBox27::FrameSelection(bool contiguous) noexcept {
  if (!bMultipleSelection() || nGetRowCount() == 0) return false;
  const int32_t first = nFrameItem(std::min(dragStart_.x, dragPoint_.x), std::min(dragStart_.y, dragPoint_.y));
  const int32_t last = nFrameItem(std::max(dragStart_.x, dragPoint_.x), std::max(dragStart_.y, dragPoint_.y));
  if (first == frameFirst_ && last == frameLast_ && contiguous == frameContiguous_) return false;
  const int32_t perLine = nItemsPerLine();
  const int32_t low = std::min(first % perLine, last % perLine), high = std::max(first % perLine, last % perLine);
  // The marks are rebuilt from nothing, so rows the frame no longer covers lose their selection.
  ClearSelectionMarks();
  for (int32_t row = first; row <= last; ++row) {
    const int32_t place = row % perLine;
    if (!bIsRowLocked(row) && (contiguous || (place >= low && place <= high))) AddToSelection(row);
  }
  frameFirst_ = first;
  frameLast_ = last;
  frameContiguous_ = contiguous;
  if (hWnd()) ui::InvalidateRect(hWnd(), nullptr, false);
  return true;
}

// The item at a place of the line holding lineItem. With 10 items, 4 per line, item 9 and place 3
// lead to 11, which is past the end, so the last item, 9, is returned.
int32_t CImageListBox27::nItemInLineOf(int32_t lineItem, int32_t place) noexcept {
  const int32_t count = nGetRowCount(), perLine = nItemsPerLine();
  const int64_t target = int64_t(lineItem) - lineItem % perLine + place;
  if (target < 0) return place;
  if (target < count) return int32_t(target);
  return std::min(place + perLine * (count / perLine), count - 1);
}

int32_t CImageListBox27::DragScrollStep(int32_t direction, bool scrollOnly) noexcept {
  if (!hWnd() || nGetRowCount() == 0) return 0;
  ui::Point at = ui::CursorPosition();
  ui::ScreenToClient(hWnd(), &at);
  // Kept for FrameSelection below, which reads the moving corner from dragPoint_.
  dragPoint_ = at;
  int32_t item = nHitTest(at.x, at.y);
  if (item < 0) item = nIndexFromPoint(at.x, at.y, false);
  // Tells whether the step changed the first line. With lines of 50, a forward step then moves a
  // press point at 120 to 70, and the frame still starts at the same item.
  const int32_t firstBefore = firstItem_;
  const int32_t moved = direction < 0 ? LineBack() : LineForward();
  // The press point scrolls with the items.
  if (firstItem_ != firstBefore)
    (bVertical() ? dragStart_.y : dragStart_.x) += direction < 0 ? nLineExtent() : -nLineExtent();
  if (scrollOnly) return moved;
  const int32_t perLine = nItemsPerLine(), place = std::max(item, 0) % perLine;
  // The grid window holds lines beyond the shown ones.
  int32_t lastShown = std::min(firstItem_ + std::max(shownCount_, 1) - 1, nGetRowCount() - 1);
  while (lastShown - perLine >= firstItem_ && !bIsItemShown(lastShown)) lastShown -= perLine;
  const int32_t lastLine = nRoundToLine(lastShown);
  // The target lies in the first shown line when scrolling back and in the last when scrolling
  // forward, at the stylus's place across the line.
  const int32_t target = nItemInLineOf(direction < 0 ? firstItem_ : lastLine, place);
  if (bMultipleSelection()) FrameSelection(ui::KeyState(ui::VK_SHIFT) < 0);
  else if (!bIsRowLocked(target)) nSelectRow(target);
  SetCurrentRow(target);
  if (hWnd()) ui::InvalidateRect(hWnd(), nullptr, false);
  return moved;
}
