// The list box's stylus gestures (the press on a row and the drag across
// rows) and the repaint when the focus comes or goes.
#include "controls/lists/listbox/ListBox.h"
#include "controls/lists/listbox/ListBoxCompanions.h"
#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"

namespace ui = platform::ui;

namespace {
constexpr uint32_t kLeftButton = 0x1;
}  // namespace

int32_t CListBox::OnStylusDown(int32_t x, int32_t y, uint32_t buttons, uint32_t modifiers, bool fromMove) noexcept {
  if (!hWnd()) return 0;
  const bool hadFocus = ui::GetFocus() == hWnd();
  if (!hadFocus && !owningCombo && !bTakeFocusForPress()) return 0;
  if (buttons & kLeftButton) ui::SetCapture(hWnd());
  pressPoint_ = {x, y};
  const int32_t row = nRowFromPoint(x, y);
  if (row < 0 || bIsRowLocked(row)) return 1;
  // A browsing list whose source changed is refilled first; a scrolled
  // list ends the tap there.
  const int32_t firstBefore = firstVisible_;
  if (bRefillIfSourceChanged() && firstVisible_ != firstBefore) return 1;
  lastEnteredRow_ = row;
  const bool single = !bMultipleSelection();
  if (single && hadFocus && row == currentRow_ && bIsRowSelected(row) && !bIsPressHighlight()) return 1;
  if (single || fromMove) OnRowPressed(row);
  if (single) RunSelectionAction(row, 0);
  else OnMultiSelectClick(row, modifiers);
  tapSelected_ = bIsRowSelected(row);
  return hWnd() ? 1 : 0;
}

void CListBox::RepaintFocusRow() noexcept {
  if (!hWnd()) return;
  if (currentRow_ >= 0 && !bMultipleSelection()) InvalidateRow(currentRow_);
  else ui::InvalidateRect(hWnd(), nullptr, false);
}

void CListBox::OnDragSelect(bool captured, int32_t x, int32_t y, uint32_t) noexcept {
  const int32_t row = nRowFromPoint(x, y);
  if (!bKeysMoveCurrentRow()) return;
  if (captured)
    if (auto* handler = dynamic_cast<CListBoxHandler*>(pHandler())) handler->UpdateAutoScroll(x, y);
  if (!bMultipleSelection() && !owningCombo) return;
  if (row < 0 || (row == lastEnteredRow_ && bIsRowSelected(row))) return;
  lastEnteredRow_ = row;
  if (bMultipleSelection() && !tapSelected_) UnselectRow(row);
  else SelectRowIfSelectable(row, 0);
  bRunSelectionEvent();
}
