// Selection of the list box: the selected rows (marked in own rows, pinned
// in the content model of a browsing list), the current row, the gestures
// that change them and the value kept in saved state.
#include <algorithm>
#include <charconv>

#include "controls/lists/listbox/ListBox.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kShiftModifier = 0x2000000, kCtrlModifier = 0x4000000;
constexpr uint32_t kSelectionEvent = 33;
constexpr size_t kMostSavedRows = 2000;

std::u16string Widened(const std::string& text) { return std::u16string(text.begin(), text.end()); }

}  // namespace

// The selected mark: bit 0x1 of an own row, a pin and bit 0x1 of a bound
// row (the extra first row and the special rows carry none).
void CListBox::MarkRow(int32_t row, bool selected) noexcept {
  if (bIsSpecialRow(row)) return;
  if (!bBrowsing()) {
    if (row < 0 || row >= int32_t(rows_.size())) return;
    int32_t& flags = rows_[size_t(row)]->flags;
    flags = selected ? flags | int32_t(kRowSelected) : flags & ~int32_t(kRowSelected);
    return;
  }
  if (nContentRow(row) < 0) return;
  if (!selected) content_.UnpinRow(nContentRow(row));
  if (CListRow* record = content_.pGetRow(nContentRow(row)))
    record->flags = selected ? record->flags | int32_t(kRowSelected) : record->flags & ~int32_t(kRowSelected);
}

// A selected row of a browsing list is pinned, except the extra first row
// and the special rows.
bool CListBox::bPinsRow(int32_t row) noexcept { return bBrowsing() && nContentRow(row) >= 0 && !bIsSpecialRow(row); }

bool CListBox::bIsRowSelected(int32_t row) noexcept {
  if (row < 0) return false;
  if (!bBrowsing() && row < int32_t(rows_.size())) return nOwnFlags(row) & kRowSelected;
  if (allSelected_) return row < int32_t(selection_.size());
  return std::find(selection_.begin(), selection_.end(), row) != selection_.end();
}

int32_t CListBox::nSelectRow(int32_t row) noexcept {
  if (!bCanHaveCurrentRow() || !bCheckRow(row, kCheckRowNumber, nullptr)) return -1;
  if (selection_.size() == 1 && selection_.front() == row) return row;
  ClearSelectionMarks();
  // A multiple selection keeps the record of a row that the cache holds.
  if (bPinsRow(row) && bMultipleSelection()) content_.bPinRow(nContentRow(row));
  selection_.push_back(row);
  MarkRow(row, true);
  InvalidateRow(row);
  return row;
}

void CListBox::AddToSelection(int32_t row) noexcept {
  if (row < 0 || !bMultipleSelection() || !bCanHaveCurrentRow() || bIsRowSelected(row)) return;
  if (row >= nGetRowCount()) LoadRowsUpTo(row);
  if (row >= nGetRowCount()) return;
  if (bPinsRow(row) && !content_.bPinRow(nContentRow(row))) return;
  selection_.push_back(row);
  allSelected_ = allSelected_ && row == int32_t(selection_.size()) - 1;
  MarkRow(row, true);
  InvalidateRow(row);
}

void CListBox::UnselectRow(int32_t row) noexcept {
  const auto at = std::find(selection_.begin(), selection_.end(), row);
  if (at == selection_.end()) return;
  selection_.erase(at);
  allSelected_ = false;
  MarkRow(row, false);
  InvalidateRow(row);
}

void CListBox::ClearSelectionMarks() noexcept {
  for (int32_t row : selection_) {
    MarkRow(row, false);
    InvalidateRow(row);
  }
  selection_.clear();
  allSelected_ = false;
  if (bBrowsing()) content_.DropPins();
}

bool CListBox::bSelectRow(int32_t row, bool selected) noexcept {
  if (row < 0 || row >= nGetRowCount()) return false;
  if (!selected) {
    UnselectRow(row);
    return true;
  }
  if (bIsRowLocked(row)) return false;
  if (bMultipleSelection()) AddToSelection(row);
  else nSelectRow(row);
  return bIsRowSelected(row);
}

void CListBox::SelectRowIfSelectable(int32_t row, int32_t) noexcept {
  if (bIsRowLocked(row) || nSelectRow(row) < 0) return;
  SetCurrentRow(row);
}

void CListBox::SelectAndFocus(int32_t row) noexcept {
  nSelectRow(row);
  SetCurrentRow(row);
}

void CListBox::AddAndFocus(int32_t row) noexcept {
  AddToSelection(row);
  SetCurrentRow(row);
}

void CListBox::SetCurrentAndSelect(int32_t row) noexcept {
  const int32_t before = currentRow_;
  if (row < 0 || row >= nGetRowCount()) {
    DropCachedValue();
    ClearSelectionMarks();
    SetCurrentRow(-1);
    if (currentRow_ != before) OnCurrentRowMoved();
    return;
  }
  // A cut last row scrolls up into view first.
  if (row == nGetLastVisibleRow() && partialLastRow_ && visibleRows_ >= 2 && visibleRows_ == pageRows_)
    bScrollBy(1);
  if (bRowHidden(row) || !bIsRowFullyVisible(row)) EnsureRowVisible(row);
  nSelectRow(row);
  SetCurrentRow(row);
  if (currentRow_ != before) OnCurrentRowMoved();
}

int32_t CListBox::nGetCurrentRow() noexcept {
  if (enumeration_.row != -1) return enumeration_.row;
  if (explicitRow_ != -1) return explicitRow_;
  if (!bMayHaveMoreRows() && !selection_.empty() && selection_.front() != -1) return selection_.front();
  return currentRow_;
}

int32_t CListBox::nGetValidCurrentRow() noexcept {
  const int32_t row = nGetCurrentRow();
  if (row < 0 || (row >= nGetRowCount() && row != explicitRow_)) return -1;
  return pszGetRowText(row) || bIsSpecialRow(row) ? row : -1;
}

void CListBox::LoadRowsUpTo(int32_t row) noexcept {
  if (fillMode == kFillByProgram || !content_.bBackgroundRunning() || loadingRows_) return;
  loadingRows_ = true;
  while (content_.bBackgroundRunning() && (row < 1 || row >= nGetRowCount()) && content_.nBackgroundStep() == 1) {
  }
  loadingRows_ = false;
}

void CListBox::RunSelectionAction(int32_t row, uint32_t modifiers) noexcept {
  if (bApplySelectionAction(row, modifiers)) bRunSelectionEvent();
}

bool CListBox::bApplySelectionAction(int32_t row, uint32_t modifiers) noexcept {
  if (row < 0 || row >= nGetRowCount() || bIsRowLocked(row)) return false;
  if (bMultipleSelection() && (modifiers & kCtrlModifier)) {
    if (bIsRowSelected(row)) UnselectRow(row);
    else AddToSelection(row);
    SetCurrentRow(row);
  } else if (bMultipleSelection() && (modifiers & kShiftModifier) && currentRow_ >= 0) {
    const int32_t anchor = currentRow_;
    ClearSelectionMarks();
    SelectRange(anchor, row);
    SetCurrentRow(row);
  } else {
    SelectAndFocus(row);
  }
  return true;
}

bool CListBox::bRunSelectionEvent(uint32_t flags) noexcept {
  if (owningCombo) return true;
  nAddReference();
  bRunEvent(kSelectionEvent);
  if (CField* holder = pGetHoldingContainer(); holder && bHasLiveWindow()) holder->OnTemplateValueModified(this, 1);
  const bool alive = bHasLiveWindow();
  if (alive && !(flags & kNoChangeNotice)) CWindow::TellFieldChangedByUser(this);
  nReleaseReference();
  return alive;
}

void CListBox::OnMultiSelectClick(int32_t row, uint32_t modifiers) noexcept {
  if (!(modifiers & kShiftModifier)) return RunSelectionAction(row, kCtrlModifier);
  if (row < 0 || row >= nGetRowCount()) return;
  const bool adding = modifiers & kCtrlModifier;
  const int32_t anchor = selection_.empty() ? row : adding ? selection_.back() : selection_.front();
  const int32_t counted = nRowsBetween(adding && currentRow_ >= 0 ? currentRow_ : anchor, row);
  if (!bConfirmLargeSelection(counted)) return;
  if (!adding) ClearSelectionMarks();
  SelectRangeWaiting(anchor, row, counted);
  SetCurrentRow(row);
  bRunSelectionEvent();
}

void CListBox::SelectAll() noexcept {
  if (!bMultipleSelection() || nGetRowCount() == 0 || !bConfirmLargeSelection(nGetRowCount())) return;
  ClearSelectionMarks();
  if (!bBrowsing()) return SelectRange(0, nGetRowCount() - 1);
  // A browsing list holds every row number but pins no record: a selected
  // row is read from the file again when it is needed.
  selection_.resize(size_t(nGetRowCount()));
  for (size_t row = 0; row < selection_.size(); ++row) selection_[row] = int32_t(row);
  allSelected_ = true;
  for (int32_t row = firstVisible_; row < firstVisible_ + visibleRows_; ++row) MarkRow(row, true);
  if (hWnd()) ui::InvalidateRect(hWnd(), nullptr, false);
}

void CListBox::SelectRange(int32_t from, int32_t to) noexcept {
  const int32_t count = nGetRowCount();
  if (from < 0 || to < 0 || from >= count || to >= count) return;
  const int32_t step = to >= from ? 1 : -1;
  for (int32_t row = from;; row += step) {
    if (!bReadRangeRow(row, row != to)) return;
    bSelectRow(row, true);
    if (row == to) break;
  }
}

// A browsing list reads a row of a range that it does not hold. Reading
// many rows takes time: a press of the stylus waiting meanwhile ends the
// walk before the row (`mayStop`), and the rows selected so far stay.
bool CListBox::bReadRangeRow(int32_t row, bool mayStop) noexcept {
  if (!bPinsRow(row) || content_.pGetRow(nContentRow(row))) return true;
  ui::Message waiting{};
  if (mayStop && ui::PeekMessage(&waiting, 0, ui::WM_LBUTTONDOWN, ui::WM_LBUTTONDOWN, ui::PM_NOREMOVE)) return false;
  content_.bGoToRowAndRestore(nContentRow(row));
  return true;
}

int32_t CListBox::nGetSelectedRowInOrder(int32_t n) noexcept {
  std::vector<int32_t> ordered = selection_;
  std::sort(ordered.begin(), ordered.end());
  return n >= 0 && n < int32_t(ordered.size()) ? ordered[size_t(n)] : -1;
}

void CListBox::DeleteSelectedRows(bool reselect) noexcept {
  if (selection_.empty()) return;
  const int32_t firstSelected = selection_.front();
  const bool currentSelected = bIsRowSelected(currentRow_);
  std::vector<int32_t> ordered = selection_;
  std::sort(ordered.rbegin(), ordered.rend());
  // A special row holds no data of the list: it only leaves the selection.
  for (int32_t row : ordered) {
    if (bIsSpecialRow(row)) UnselectRow(row);
    else bDeleteRow(row);
  }
  if (!reselect || nGetRowCount() == 0) return;
  const int32_t row = std::min(firstSelected, nGetRowCount() - 1);
  nSelectRow(row);
  if (currentSelected) SetCurrentRow(row);
}

void CListBox::GetSavedValue(CTypedValue* value) noexcept {
  if (!bMultipleSelection()) {
    GetProperty1(value);
    return;
  }
  if (selection_.size() > kMostSavedRows) return;
  std::string rows;
  for (int32_t row : selection_) rows += (rows.empty() ? "" : ",") + std::to_string(row);
  value->SetString(Widened(rows).c_str());
}

void CListBox::SetSavedValue(const CTypedValue& value) noexcept {
  CTypedValue copy(value);
  if (!bMultipleSelection()) {
    SetProperty1(&copy);
    return;
  }
  ClearSelectionMarks();
  const char16_t* text = nullptr;
  if (copy.nGetTextW(&text) != 0 || !text) return;
  std::string rows;
  for (const char16_t* c = text; *c; ++c) rows += *c < 0x80 ? char(*c) : '?';
  for (size_t start = 0; start <= rows.size();) {
    size_t end = rows.find(',', start);
    if (end == std::string::npos) end = rows.size();
    int32_t row = -1;
    const auto [at, error] = std::from_chars(rows.data() + start, rows.data() + end, row);
    if (error == std::errc() && at == rows.data() + end && bCheckRow(row, kCheckRowNumber, nullptr)) AddToSelection(row);
    start = end + 1;
  }
}

void CListBox::OnRowPressed(int32_t row) noexcept {
  pressedRow_ = row;
  if (pressed_) return;
  pressed_ = true;
  if (bIsPressHighlight()) InvalidateRow(row);
}

void CListBox::OnRowReleased(uint32_t flags) noexcept {
  if (pressed_) {
    pressed_ = false;
    if (bIsPressHighlight()) InvalidateRow(pressedRow_);
  }
  if (!(flags & 1)) pressedRow_ = -1;
}

void CListBox::SetHotRow(int32_t row) noexcept {
  if (row < 0 && hWnd() && ui::GetCapture() == hWnd() && !bHasPressOrCombo()) ui::ReleaseCapture();
  if (row >= 0 && bIsRowLocked(row)) row = -1;
  if (row < 0) row = -1;
  if (row == hotRow_) return;
  const int32_t previous = hotRow_;
  hotRow_ = row;
  OnHotRowChanged(previous);
}

void CListBox::OnHotRowChanged(int32_t previous) noexcept {
  for (const int32_t row : {previous, hotRow_})
    if (row >= 0 && !bIsRowSelected(row)) InvalidateRow(row);
}

bool CListBox::bIsRowShownSelected(int32_t row) noexcept {
  if (!bIsPressHighlight()) return bIsRowSelected(row);
  return pressed_ && row == pressedRow_;
}

bool CListBox::bNeedsCurrentRowOnActivation(int32_t code, int32_t) noexcept {
  // A list without lasting selection opens with no row chosen; a focus
  // given back finds the list as it was left.
  if (bIsPressHighlight() && code == kReasonInitialFocus) return false;
  return currentRow_ < 0 && code != kReasonEnter && nGetRowCount() > 0 && bTabStop;
}

bool CListBox::bOnEnter(int32_t reason) noexcept {
  if (!CCompanionField::bOnEnter(reason)) return false;
  if (reason != kReasonMovedOn && !bCanTakeFocus()) return false;
  if (!bNeedsCurrentRowOnActivation(reason, 0)) return true;
  const int32_t row = selection_.empty() ? firstVisible_ : selection_.front();
  if (bMultipleSelection()) AddAndFocus(row);
  else SelectAndFocus(row);
  bRunSelectionEvent(kNoChangeNotice);
  return true;
}

void CListBox::SaveSelectionState(int32_t row, SSelectionState* out) noexcept {
  out->wasSelected = bIsRowSelected(row);
  if (out->wasSelected) UnselectRow(row);
  out->wasCurrent = row == currentRow_;
  out->newRow = -1;
  if (out->wasCurrent) {
    SetCurrentRow(-1);
    out->newRow = std::max(row < nGetRowCountWithExtra() ? row : row - 1, 0);
  }
  out->selectionCount = int32_t(selection_.size());
}

void CListBox::RestoreSelectionState(const SSelectionState& state) noexcept {
  if (state.wasCurrent) {
    const int32_t count = nGetRowCount();
    int32_t row = -1;
    if (count > 0) {
      row = state.newRow;
      if (row < 0 || row >= count) row = row - 1;
      if (row < 0 || row >= count) row = firstVisible_;
    }
    SetCurrentRow(row);
  }
  if (!state.wasSelected || !state.wasCurrent || currentRow_ < 0) return;
  if (bMultipleSelection() && state.selectionCount > 1) AddToSelection(currentRow_);
  else nSelectRow(currentRow_);
}
