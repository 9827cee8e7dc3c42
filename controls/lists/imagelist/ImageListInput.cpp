// The image list box's keys and stylus press in grid mode: the keys move
// the current row by cells, lines and pages, or scroll the grid; a press
// selects the cell under the stylus (ImageListDrag.cpp: what follows it).
#include <algorithm>

#include "controls/lists/companions/FieldEvent.h"
#include "controls/lists/imagelist/ImageListBox27.h"
#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"

namespace ui = platform::ui;

namespace {

// The bit of a key message's data that is set while Alt is held.
constexpr uint32_t kAltBit = 1u << 29;
constexpr uint32_t kKeyA = 0x41;
// The values are those of the system's scroll bar messages, the same for both bars.
enum ScrollCode : int32_t { kLineBack = 0, kLineForward = 1, kPageBack = 2, kPageForward = 3 };

// A negative key state has its high bit set, which means the key is down.
bool bCtrlHeld() { return ui::KeyState(ui::VK_CONTROL) < 0; }
bool bShiftHeld() { return ui::KeyState(ui::VK_SHIFT) < 0; }

// A scroll code of the vertical or the horizontal bar, as its message
// would give it.
void ScrollBar(CImageListBox27& list, bool vertical, int32_t code) {
  // The bar along the grid's scrolling direction moves it by lines, the other one shifts it
  // sideways, so the same key can end in either method.
  if (vertical == list.bVertical()) list.OnScroll(code, 0);
  else list.OnCrossScroll(code, 0);
}

}  // namespace

void CImageListBox27::OnGridKeyDown(uint32_t key, uint32_t keyData) noexcept {
  // Shift pressed during a frame drag makes the frame select contiguously.
  if (bRowPressed() && !shiftRange_ && bShiftHeld()) {
    shiftRange_ = true;
    // No frame has these items, so FrameSelection can't take the contiguous one for unchanged.
    frameFirst_ = frameLast_ = -1;
    if (FrameSelection(true) && !bRunSelectionEvent()) return;
  }
  if (bOnEditKey(key)) return;
  // Handled before the test for an empty list; other keys pressed with Alt go on to the switch.
  if (keyData & kAltBit) {
    if (key == ui::VK_RIGHT) return ScrollBar(*this, false, kPageForward);
    if (key == ui::VK_LEFT) return ScrollBar(*this, false, kPageBack);
  }
  if (nGetRowCount() == 0) return;
  RepaintNow();
  // Ctrl makes the moving keys scroll without changing the current row, and so does a list whose
  // keys don't move it. The line and page keys then act only if their bar is needed; Home and End
  // don't ask.
  const bool moves = bKeysMoveCurrentRow(), scrolls = bCtrlHeld() || !moves;
  const bool verticalBar = bNeedsVerticalScrollBarField();
  const bool horizontalBar = bNeedsHorizontalScrollBarForWidth(nGridWidth());
  switch (key) {
    case ui::VK_SPACE:
      // Space acts on the current row as a press with Ctrl does.
      if (bMultipleSelection() && nCaretRow() >= 0) RunSelectionAction(nCaretRow(), CFieldEvent::kCtrl);
      break;
    case ui::VK_PRIOR:
      if (!scrolls) MoveByPage(-1);
      else if (verticalBar) ScrollBar(*this, true, kPageBack);
      break;
    case ui::VK_NEXT:
      if (!scrolls) MoveByPage(1);
      else if (verticalBar) ScrollBar(*this, true, kPageForward);
      break;
    // The last row may not be selectable, so the search runs backwards from it; Home searches
    // forwards from row 0.
    case ui::VK_END: scrolls ? Bottom() : MoveToTarget(nGetRowCount() - 1, -1); break;
    case ui::VK_HOME: scrolls ? Top() : MoveToTarget(0, 1); break;
    case ui::VK_LEFT:
      if (!scrolls) MoveByColumn(-1);
      else if (horizontalBar) ScrollBar(*this, false, kLineBack);
      break;
    case ui::VK_RIGHT:
      if (!scrolls) MoveByColumn(1);
      else if (horizontalBar) ScrollBar(*this, false, kLineForward);
      break;
    case ui::VK_UP:
      if (!scrolls) MoveByLine(-1);
      else if (verticalBar) ScrollBar(*this, true, kLineBack);
      break;
    case ui::VK_DOWN:
      if (!scrolls) MoveByLine(1);
      else if (verticalBar) ScrollBar(*this, true, kLineForward);
      break;
    case kKeyA:
      if (bCtrlHeld() && bMultipleSelection() && moves) SelectAll();
      break;
    default: break;
  }
}

// The first selectable row at or after the target moving forward, the
// last at or before it moving back; it becomes current and is selected as
// a keyboard move selects (in a multiple selection: alone, with Shift the
// range, with Ctrl the selection stays).
void CImageListBox27::MoveToTarget(int32_t target, int32_t direction) noexcept {
  // Both searches start beyond the row they are given, hence the step of one: a target of 9 moving
  // back asks for the row before 10 and can get 9 itself.
  const int32_t row = direction > 0 ? nNextRow(target - 1) : nPreviousRow(target + 1);
  if (row < 0) return;
  // Must come before the selection, since SelectCurrentByKey is given no row and works on the
  // current one.
  GoToIndex(row);
  if (!bMultipleSelection()) {
    RunSelectionAction(row, 0);
  } else {
    SelectCurrentByKey();
    bRunSelectionEvent();
  }
  if (hWnd()) ui::InvalidateRect(hWnd(), nullptr, false);
}

void CImageListBox27::MoveByColumn(int32_t direction) noexcept {
  const int32_t current = nCaretRow();
  if (current < 0) return MoveToTarget(0, 1);
  // Scrolling down, the neighbour in the next column is the next item. Scrolling sideways it is a
  // whole column away: with 3 rows, right from item 7 leads to 10.
  MoveToTarget(current + (bVertical() ? direction : direction * rows_), direction);
}

void CImageListBox27::MoveByLine(int32_t direction) noexcept {
  const int32_t current = nCaretRow();
  if (current < 0) return MoveToTarget(0, 1);
  MoveToTarget(current + (bVertical() ? direction * columns_ : direction), direction);
}

void CImageListBox27::MoveByPage(int32_t direction) noexcept {
  const int32_t current = nCaretRow();
  if (current < 0) return MoveToTarget(0, 1);
  const int32_t count = nGetRowCount(), perLine = nItemsPerLine();
  int32_t lines = nClientExtent() / nLineExtent();
  // When the last line is cut, the page is one line shorter, so that the line seen only in part
  // isn't jumped over.
  if (lines > 1 && lastLineCut_) --lines;
  int64_t target = current + int64_t(perLine) * lines * direction;
  if (target < 0) {
    // Beyond an end the move stays in its column where it can. At 3 per line, two lines back from
    // item 4 gives 1. Two lines on from 16 of 20 items gives 22, brought back to 19; from 17 the
    // place would be 20, so the last item is taken.
    target = current % perLine;
  } else if (target >= count) {
    target = current % perLine + int64_t(perLine) * (count / perLine);
    if (target >= count) target = count - 1;
  }
  // At an end, or when not even one line fits the extent, the target is the current row and
  // nothing is selected or reported again.
  if (target != current) MoveToTarget(int32_t(target), direction);
}

void CImageListBox27::OnButtonDown(int32_t x, int32_t y, uint32_t modifiers) noexcept {
  if (!hWnd()) return;
  const bool hadFocus = ui::GetFocus() == hWnd();
  // A combo's list goes on without taking the focus; any other list gives up the press if it can't
  // have it.
  if (!hadFocus && !owningCombo && !bTakeFocusForPress()) return;
  ui::SetCapture(hWnd());
  // The drag's start is stored before the item is looked at, because a frame may begin outside the
  // items. The -1 items make its first FrameSelection count as a change.
  dragStart_ = dragPoint_ = {x, y};
  frameFirst_ = frameLast_ = -1;
  shiftRange_ = false;
  const int32_t item = nHitTest(x, y);
  const bool single = !bMultipleSelection();
  // A multiple selection's press outside the items starts a frame.
  if ((item < 0 && single) || (item >= 0 && bIsRowLocked(item))) return;
  const int32_t firstBefore = firstItem_;
  // If the rows were refilled while the list was scrolled, the item found above may no longer be
  // the one under the stylus, so the press ends here.
  if (bRefillIfSourceChanged() && firstBefore != 0) return;
  if (!single) {
    OnButtonDownMulti(item, modifiers);
  } else {
    // Pressing the selected current row again changes nothing, unless the press has just brought
    // the focus.
    if (hadFocus && item == nCaretRow() && bIsRowSelected(item)) return;
    OnRowPressed(item);
    RunSelectionAction(item, 0);
  }
  if (hWnd()) ui::InvalidateRect(hWnd(), nullptr, false);
}

void CImageListBox27::OnButtonDownMulti(int32_t item, uint32_t modifiers) noexcept {
  // Ctrl returns before OnRowPressed, so it changes the selection without recording a pressed row.
  if (item >= 0 && (modifiers & CFieldEvent::kCtrl)) return RunSelectionAction(item, CFieldEvent::kCtrl);
  // Called with -1 as well, so that a press outside the items can start a frame.
  OnRowPressed(item);
  if (item < 0) return;
  if (modifiers & CFieldEvent::kShift) return RunSelectionAction(item, CFieldEvent::kShift);
  SelectRowIfSelectable(item, 0);
  bRunSelectionEvent();
}

void CImageListBox27::OnGridPointerMove(int32_t x, int32_t y) noexcept {
  const bool captured = hWnd() && ui::GetCapture() == hWnd();
  // No row is hot during a press or a capture. A press without the capture has lost its drag and
  // is ended here, as no held move can follow.
  if (captured || bRowPressed()) {
    SetHotRow(-1);
    if (captured) return;
    OnRowReleased(0);
    shiftRange_ = false;
    return;
  }
  SetHotRowFromPoint(x, y);
  OnRowReleased(0);
  shiftRange_ = false;
}

void CImageListBox27::OnHotRowChanged(int32_t previous) noexcept {
  if (!bGridMode()) CListBox::OnHotRowChanged(previous);
  if (!hWnd()) return;
  const int32_t hot = nHotRow();
  if (bGridMode())
    for (const int32_t row : {previous, hot}) {
      // There may be no previous or no new hot row, given as -1, and selected cells aren't
      // repainted.
      if (row < 0 || bIsRowSelected(row)) continue;
      const ui::Rect cell = MovedByOffsets(GetItemRect(row));
      ui::InvalidateRect(hWnd(), &cell, false);
    }
  const bool captured = ui::GetCapture() == hWnd();
  // While a row is hot the capture brings the pointer's moves outside the window too, so leaving
  // the grid is noticed. It isn't released during a press, because the drag depends on it.
  if (hot >= 0 && !bIsRowSelected(hot) && !captured) ui::SetCapture(hWnd());
  else if (hot < 0 && captured && !bRowPressed()) ui::ReleaseCapture();
}
