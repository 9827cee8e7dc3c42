// The list box's keyboard: editing keys, the moves of the current row,
// sideways scrolling, and copying rows to the clipboard.
#include <algorithm>

#include "controls/appearance/utilities/ClipboardText.h"
#include "controls/appearance/utilities/DeviceKind.h"
#include "controls/lists/companions/FieldEvent.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/fields/WindowFieldList.h"
#include "platform/ui/Input.h"

namespace ui = platform::ui;

namespace {

// Bit 29 of a key message's lParam is the context code, set while Alt is held.
constexpr uint32_t kAltBit = 1u << 29;
// Letter keys send the codes of their capital letters, whatever Shift and Caps Lock say.
constexpr uint32_t kKeyA = 65, kKeyC = 67, kKeyX = 88;
// Horizontal scroll codes.
constexpr int32_t kLineLeft = 0, kLineRight = 1, kPageLeft = 2, kPageRight = 3;
// Display values with their markup rendered.
constexpr uint32_t kCopiedTextFlags = 71;

// The high bit of the key state means held down, so a held key reads as a negative number; the low
// bit is the toggle state and is ignored here.
bool bCtrlHeld() { return ui::KeyState(ui::VK_CONTROL) < 0; }
bool bShiftHeld() { return ui::KeyState(ui::VK_SHIFT) < 0; }

// Rows deleted by the keys leave the row after them selected.
constexpr bool kReselect = true;

}  // namespace

// Returns true when the key is used up, and OnKeyDown then stops. A key whose command is switched
// off in keyCommands returns false and goes on to the navigation code. Deleting and cutting also
// require a list filled by the program; copying works with the other fill modes too.
bool CListBox::bOnEditKey(uint32_t key) noexcept {
  const bool ownRows = fillMode == kFillByProgram;
  if (key == ui::VK_DELETE) {
    if (!(keyCommands & kKeyDeletes) || !ownRows) return false;
    DeleteSelectedRows(kReselect);
    return true;
  }
  if (!bCtrlHeld()) return false;
  if (key == kKeyC && (keyCommands & kKeyCopies)) {
    CopySelectedRows();
    return true;
  }
  if (key == kKeyX && (keyCommands & kKeyCuts) && ownRows) {
    // The copy comes first, because the deletion takes away the rows it reads.
    CopySelectedRows();
    DeleteSelectedRows(kReselect);
    return true;
  }
  return false;
}

void CListBox::OnKeyDown(uint32_t key, uint32_t keyData) noexcept {
  if (bOnEditKey(key)) return;
  // This stands before the empty-list test, so a list without rows still scrolls sideways by a
  // page. Other Alt combinations fall through to the switch.
  if (keyData & kAltBit) {
    if (key == ui::VK_RIGHT) return OnHorizontalScroll(kPageRight, 0);
    if (key == ui::VK_LEFT) return OnHorizontalScroll(kPageLeft, 0);
  }
  if (nGetRowCount() == 0) return;
  RepaintNow();
  // A key that moved the selection runs the selection event once.
  const std::vector<int32_t> selected = SelectedRows();
  // When the keys do not move the current row, the same keys scroll the view and leave the
  // selection alone.
  const bool moves = bKeysMoveCurrentRow();
  const bool wide = contentWidth_ > nFieldWidth();
  switch (key) {
    case ui::VK_SPACE:
      // Space passes kCtrl whether or not the Ctrl key is held.
      if (bMultipleSelection() && currentRow_ >= 0) RunSelectionAction(currentRow_, CFieldEvent::kCtrl);
      break;
    case ui::VK_PRIOR: moves ? KeyPageUp() : PageUp(); break;
    case ui::VK_NEXT: moves ? KeyPageDown() : PageDown(); break;
    case ui::VK_END: moves ? KeyMoveLast() : ScrollToBottom(); break;
    case ui::VK_HOME: moves ? KeyMoveFirst() : ScrollToTop(); break;
    // The two tests are independent: a multi-column list with wide content both changes column and
    // scrolls sideways.
    case ui::VK_LEFT:
      if (bIsMultiColumn()) KeyMoveColumn(-1);
      if (wide) OnHorizontalScroll(kLineLeft, 0);
      break;
    case ui::VK_RIGHT:
      if (bIsMultiColumn()) KeyMoveColumn(1);
      if (wide) OnHorizontalScroll(kLineRight, 0);
      break;
    case ui::VK_UP: OnUp(); break;
    case ui::VK_DOWN:
      if (!moves) {
        LineDown();
      } else if (bIsSmartphone() && currentRow_ == nGetRowCount() - 1 && !owningCombo && pContainer) {
        pContainer->SetFocusToField(this);
      } else {
        KeyMoveDown();
      }
      break;
    case kKeyA:
      if (bCtrlHeld() && bMultipleSelection()) SelectAll();
      break;
    default: break;
  }
  // The copy taken before the switch is compared by value, so a key that ends on the same selected
  // rows runs no event. Space is left out, since it goes through RunSelectionAction.
  if (key != ui::VK_SPACE && SelectedRows() != selected) bRunSelectionEvent();
}

// Makes the selection follow a current row that has already moved, so currentRow_ must be set
// before the call. When the history band has a current entry, its row is the target instead. With
// several rows allowed, Shift selects a range, Ctrl leaves the selection as it is, and no modifier
// selects the target alone.
void CListBox::SelectCurrentByKey() noexcept {
  if (nGetRowCount() == 0 || currentRow_ < 0) return;
  const std::vector<int32_t>& band = historyBand_.rows;
  const int32_t entry = historyBand_.current;
  const int32_t target = entry >= 0 && entry < int32_t(band.size()) ? band[size_t(entry)] : currentRow_;
  if (!bMultipleSelection()) {
    nSelectRow(target);
    return;
  }
  if (bShiftHeld()) {
    // The range runs from the first entry of selection_: with row 4 there and target 7, rows 4 to
    // 7 are selected. An empty selection starts the range at the target.
    const int32_t anchor = selection_.empty() ? target : selection_.front();
    const int32_t counted = nRowsBetween(anchor, target);
    // Asking before the marks are cleared keeps the old selection when the user refuses.
    if (!bConfirmLargeSelection(counted)) return;
    ClearSelectionMarks();
    SelectRangeWaiting(anchor, target, counted);
  } else if (!bCtrlHeld()) {
    ClearSelectionMarks();
    AddToSelection(target);
  }
}

void CListBox::OnUp() noexcept {
  if (!bKeysMoveCurrentRow()) return LineUp();
  if (bIsSmartphone() && currentRow_ == 0 && !owningCombo && pContainer) return pContainer->SetFocusBack(this);
  KeyMoveUp();
}

// A current first row that pixel scrolling cut at the top shows whole again.
void CListBox::ShowCutCurrentRow() noexcept {
  // EnsureRowVisible resets the pixel offset for a row above firstVisible_ but does nothing for
  // firstVisible_ itself, so the upward moves need this extra step.
  if (currentRow_ >= 0 && currentRow_ == firstVisible_ && topPixelOffset_ > 0) GoToRowLine(currentRow_, false);
}

void CListBox::KeyMoveDown() noexcept { MoveNext(); }
void CListBox::KeyPageDown() noexcept { MovePageDown(); }
void CListBox::KeyMoveLast() noexcept { MoveLast(); }

void CListBox::KeyMoveUp() noexcept {
  MovePrevious();
  ShowCutCurrentRow();
}

void CListBox::KeyPageUp() noexcept {
  MovePageUp();
  ShowCutCurrentRow();
}

void CListBox::KeyMoveFirst() noexcept {
  MoveFirst();
  ShowCutCurrentRow();
}

// A direction other than 1 moves up.
void CListBox::KeyMoveUpOrDown(int32_t direction) noexcept {
  if (currentRow_ < 0) return MoveFirst();
  if (direction == 1) MoveNext();
  else MovePrevious();
}

// Moves one row at a time so that locked and hidden rows are passed over. It stops at the first
// step that changes nothing: from row 8 of 10 with count 5 it reaches row 9 and ends on the next
// step.
void CListBox::KeyMoveBy(int32_t count) noexcept {
  if (currentRow_ < 0) return MoveFirst();
  for (int32_t step = 0; step < std::abs(count); ++step) {
    const int32_t before = currentRow_;
    if (count > 0) MoveNext();
    else MovePrevious();
    if (currentRow_ == before) return;
  }
}

void CListBox::KeyMoveColumn(int32_t direction) noexcept {
  if (currentRow_ < 0) return MoveFirst();
  const int32_t perColumn = std::max(nFieldHeight() / rowHeight_, 1);
  // With a field 100 high and rows of 20, a column holds 5 rows, so row 7 goes to 12 or 2. A
  // target outside the list leaves the current row where it is. The sum is made in 64 bits so it
  // cannot overflow.
  const int64_t target = int64_t(currentRow_) + (direction < 0 ? -perColumn : perColumn);
  const int32_t count = nGetRowCount();
  if (target < 0 || target >= count) return;
  // The offset of one makes the search test the target itself first, then continue in the
  // direction of the move past locked or hidden rows.
  const int32_t row = direction < 0 ? nPreviousRow(int32_t(target) + 1) : nNextRow(int32_t(target) - 1);
  if (row < 0) return;
  if (!bIsRowFullyVisible(row)) ScrollColumnPage(direction > 0);
  MoveToRowByKey(row);
}

void CListBox::CopySelectedRows() noexcept { bCopyTextToClipboard(GetSelectedRowsText(kCopiedTextFlags)); }

void CListBox::CopyAllRows() noexcept { bCopyTextToClipboard(GetAllRowsText(kCopiedTextFlags)); }
