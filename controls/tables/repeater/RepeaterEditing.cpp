// Editing a row in place: the template fields' windows lie over the
// current row's item with its values, the focus moves between them, and
// Tab past the last one (Shift+Tab before the first) moves the edit to
// the next (previous) row that takes input, or leaves the repeater.
#include "controls/tables/repeater/Repeater.h"
#include "controls/tables/interaction/TableHold.h"
#include "controls/objectmodel/focus/FocusChange.h"
#include "controls/objectmodel/windows/HwndMap.h"
#include "controls/standard/tablecolumn/PropertyColumn.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Input.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

// The kinds whose value is kept in the rows even before a change.
bool bKeepsValueInRows(uint32_t type) noexcept {
  switch (type) {
    case 2: case 5: case 6: case 7: case 14: case 16: case 47: return true;
    default: return false;
  }
}

// Entries that keep the position ask the input test with purpose 2, the
// others with 3.
int32_t nInputPurpose(int32_t how) noexcept { return CTable::bKeepsPosition(how) ? 2 : 3; }

constexpr int32_t kEntryByProgram = 1;

// The focus arriving for a reason that keeps the position gives the live
// field the focus where it lies; other reasons scroll it into view.
uint32_t nFocusFlagForArrival(int32_t reason) noexcept { return CTable::bKeepsPosition(reason) ? 1 : 0; }

// Tab and Shift+Tab move the focus through the window, which leaves the
// field that had it.
constexpr uint32_t kByTabChange = 1 | CRepeater::kLeftByFocusMove;

}  // namespace

CField* CRepeaterTemplate::pFocusAfter(CField* field) noexcept {
  if (field && field == pLastInTabOrder()) return owner_->TabToNextRow();
  return CWindowFieldList::pFocusAfter(field);
}

CField* CRepeaterTemplate::pFocusBefore(CField* field) noexcept {
  if (field && field == pFirstInTabOrder()) return owner_->TabToPreviousRow();
  return CWindowFieldList::pFocusBefore(field);
}

void CRepeater::EnsureValueAttributes() noexcept {
  for (CField* field : CollectedTemplateFields())
    if ((bKeepsValueInRows(field->nGetControlType()) || bControlSharesBrowsedFile(field)) &&
        !pFindLinkedColumn(field, CPropertyColumn::kValueProperty, nullptr))
      pCreateAttribute(field, CPropertyColumn::kValueProperty, nullptr);
}

CField* CRepeater::pFirstTemplateField() noexcept {
  if (CField* first = template_.pFirstInTabOrder()) return first;
  return pFirstInTabOrderOf(CollectedTemplateFields());
}

void CRepeater::PlaceEditors(bool withValues) noexcept {
  if (!hWnd()) return;
  const int32_t row = nCaretRow();
  if (!editing || !bHoldsItem(row)) return HideHost();
  PlaceTemplateForRow(row, true);
  if (withValues) LoadRowIntoTemplate(row, -1);
  ShowHostAtRow(row);
}

void CRepeater::SetVerticalScrollPos() noexcept {
  CTable::SetVerticalScrollPos();
  if (editing) PlaceEditors(false);
}

// A locked row (greyed or read only by its flags) is not entered.
bool CRepeater::bStartEdit(int32_t how) noexcept {
  return !bIsRowLocked(nCaretRow()) && bEnterRow(pFirstTemplateField(), how);
}

bool CRepeater::bEnterHandler(int32_t reason) noexcept {
  if (focusArrival) return true;
  if (nSelectionMode() != kNoSelectionWithInput) return CTable::bEnterHandler(reason);
  const CTableHold hold(this);
  if (!CListBox::bEnterHandler(reason) || bIsRowLocked(nCaretRow())) return false;
  focusArrival = 1;
  bool accepted = true;
  if (editing) {
    PlaceEditors(true);
    // Only the entry by the program falls back to the first field.
    CField* field = focusedTemplateField ? focusedTemplateField
                                         : reason == kEntryByProgram ? pFirstTemplateField() : nullptr;
    FocusTemplateField(field, nFocusFlagForArrival(reason));
  } else if (nGetRowCount() > 0 && bIsEnabled() && !bIsReadOnly()) {
    if (reason == kReasonWindow && nCaretRow() < 0) SetCurrentAndSelect(0);
    if (nCaretRow() >= 0) accepted = bEnterRow(nullptr, reason);
  }
  focusArrival = 0;
  return accepted && bHasLiveWindow();
}

bool CRepeater::bResumeEdit() noexcept { return bEnterTemplateField(pFirstTemplateField(), 6); }

void CRepeater::EndEdit() noexcept {
  focusedTemplateField = nullptr;
  CTable::EndEdit();
}

bool CRepeater::bRowTakesEntry(int32_t row, int32_t how) noexcept {
  return row >= 0 && (bRowHasInputField(row, nInputPurpose(how)) || !bRowIsReadOnly(row));
}

bool CRepeater::bEnterRow(CField* field, int32_t how) noexcept {
  if (!bRowTakesEntry(nCaretRow(), how)) return false;
  if (editing) {
    PlaceEditors(true);
    return true;
  }
  if (!field) field = pFirstTemplateField();
  if (!field) return false;
  const CTableHold hold(this);
  editing = 1;
  startingEdit = 1;
  if (!bCheckRowBeforeEdit()) {
    editing = startingEdit = 0;
    return false;
  }
  const bool entered = bRunTableEvent(kEventRowEntry);
  startingEdit = 0;
  if (!entered && bHasLiveWindow()) GiveFocusBackAfterRefusedEntry();
  editing = 0;
  return entered && bEnterTemplateField(field, how);
}

void CRepeater::GiveFocusBackAfterRefusedEntry() noexcept {
  FocusRequest request;
  TakePendingFocusRequest(&request);
  if (request.object && !bHoldsFieldWindow(request.object)) return PutPendingFocusRequest(request);
  CField* active = pWindow ? pWindow->pKeyFocusField() : nullptr;
  if (active && bHoldsFieldWindow(active)) active->bTakeFocus(kReasonMovedOn, nullptr);
}

bool CRepeater::bHoldsFieldWindow(CField* field) noexcept {
  return field == this || (field && field->hWnd() && hWnd() && ui::IsDescendant(hWnd(), field->hWnd()));
}

bool CRepeater::bEnterTemplateField(CField* field, int32_t how) noexcept {
  if (editGuard) return true;
  if (!field) return false;
  // Without a current row the edit starts on the first one.
  if (nCaretRow() < 0 && nGetRowCount() > 0) SetCurrentAndSelect(0);
  if (!bRowTakesEntry(nCaretRow(), how)) return false;
  const CTableHold hold(this);
  editGuard = 1;
  editing = 1;
  PlaceEditors(true);
  FocusTemplateField(field, 0);
  editGuard = 0;
  return field->hWnd() != 0;
}

// The window's focus record takes the field as its current field before
// the field's window takes the focus.
void CRepeater::FocusTemplateField(CField* field, uint32_t flag) noexcept {
  if (!field || field == this || !field->hWnd()) return;
  if (!flag) ScrollFieldIntoView(field);
  if (auto* window = dynamic_cast<CWindow*>(pWindow)) window->NoteCurrentField(field);
  focusedTemplateField = field;
  field->SetFocusDirect();
}

void CRepeater::OnFieldFocus(CField* field, uint32_t flags) noexcept {
  if (!(flags & kFocusGained) || !field || field == this || editGuard || startingEdit || focusArrival) return;
  if (editing) return FocusTemplateField(field, 0);
  const CTableHold hold(this);
  if (nCaretRow() < 0 && nGetRowCount() > 0) SetCurrentAndSelect(0);
  const bool entered = nCaretRow() >= 0 && !bIsRowLocked(nCaretRow()) && bEnterRow(field, kEntryByProgram);
  if (!entered && hWnd()) ui::SetFocus(hWnd());
}

// A live field on a line wider than the repeater: the line scrolls across
// until the field shows whole (its left edge when it is wider).
void CRepeater::ScrollFieldIntoView(CField* field) noexcept {
  ui::Rect rect{}, client{};
  if (horizontal || !hWnd() || !field->hWnd() || !ui::WindowRect(field->hWnd(), &rect) ||
      !ui::ClientRect(hWnd(), &client))
    return;
  ui::Point corner{rect.left, rect.top};
  ui::ScreenToClient(hWnd(), &corner);
  const int32_t right = corner.x + rect.Width();
  int32_t shift = right > client.right ? right - client.right : 0;
  if (corner.x - shift < 0) shift = corner.x;
  if (shift) HorizontalScrollCommand(int32_t(ui::SB_THUMBPOSITION), nHorizontalOffset() + shift);
}

// The first item from `from` on (step +1 or -1) that takes input, the
// add-row item after the rows included. The items are judged by their
// states in the template: the live fields of the row in edit, frozen
// meanwhile, get their own back.
int32_t CRepeater::nNextInputRow(int32_t from, int32_t step) noexcept {
  if (editing) FreezeTemplateFields(true);
  int32_t found = -1;
  for (int32_t row = from; found < 0 && row >= 0 && row < nItemCount(); row += step)
    if (!bRowIsReadOnly(row)) found = row;
  if (editing) {
    LoadRowStates(nCaretRow());
    FreezeTemplateFields(false);
  }
  return found;
}

bool CRepeater::bLeaveTemplateField(int32_t row, CField* field) noexcept {
  if (!field || !field->hWnd()) return true;
  if (leavingField || (field->byFlags & (kFlagLeaving | kFlagExitRunning))) return true;
  const CTableHold hold(this);
  leavingField = 1;
  const bool left = field->bLeaveHandler();
  leavingField = 0;
  if (!left || !hWnd()) return false;
  WriteFieldToRecord(row, field);
  return true;
}

// The owning window knows, while the field is left, which field takes
// the focus after it.
bool CRepeater::bLeaveTemplateFor(int32_t row, CField* field, CField* next) noexcept {
  CField* window = pWindow;
  if (window && next) window->pFocusTarget = next;
  const bool left = bLeaveTemplateField(row, field);
  if (window && next && window->hWnd()) window->pFocusTarget = nullptr;
  return left;
}

bool CRepeater::bChangeRow(int32_t row, CField* field, uint32_t flag) noexcept {
  CField* focused = focusedTemplateField;
  const int32_t current = nCaretRow();
  if ((!focused && startingEdit) || (row == current && field == focused)) return true;
  if (!(flag & kLeftByFocusMove) && !bLeaveTemplateFor(current, focused, row == -1 ? nullptr : field)) return false;
  if (row == current && row != -1) return true;
  targetRow = row;
  return bCanLeaveRow(current, true);
}

bool CRepeater::bFocusLeaving() noexcept {
  if (focusArrival || leavingRepeater) return true;
  const CTableHold hold(this);
  ++leavingRepeater;
  CField* target = pWindow ? pWindow->pFocusTarget : nullptr;
  const bool inside = target && target != this && bHoldsFieldWindow(target);
  const bool rowsLeft = inside || (editing ? bLeaveRowForFocusOutside(1) : bIsEmpty() || bExitRowTakingInput());
  const bool left = rowsLeft && bRunExitEvent() && CTable::bOnLeave();
  --leavingRepeater;
  if (!left && !editing) ParkLiveFields();
  return left;
}

// The live fields left over a row whose edit ended (input at once) go
// when the repeater keeps the focus after all: no typing reaches a row
// not entered.
void CRepeater::ParkLiveFields() noexcept {
  if (shownRow < 0 || !hWnd() || !bHoldsFieldWindow(pFieldFromHwnd(ui::GetFocus()))) return;
  focusedTemplateField = nullptr;
  HideHost();
  ui::SetFocus(hWnd());
}

// Not while the repeater itself moves the focus between its fields; the
// edit ends without taking the focus back. The live field is left here
// unless the focus has left it already (kLeftByFocusMove).
bool CRepeater::bLeaveRowForFocusOutside(uint32_t changeFlag) noexcept {
  if (!editing || focusArrival || leavingField) return true;
  const CTableHold hold(this);
  CField* field = focusedTemplateField;
  if (field && (changeFlag & kLeftByFocusMove)) WriteFieldToRecord(nCaretRow(), field);
  if (!bChangeRow(-1, nullptr, changeFlag)) return false;
  ++focusLeaving;
  EndEdit();
  --focusLeaving;
  return true;
}

// Another field of the window took the focus from the live field without
// the window's focus change (the focus given back to a field with an
// input error). The focus change, which presses go through too, leaves
// through bOnLeave, and a field the window gives the focus directly is
// noted as its focus field first: those, and a move to another window,
// keep the row in edit.
void CRepeater::OnLiveFieldFocusLost(CField* field, ui::Hwnd next) noexcept {
  if (field != focusedTemplateField || !next || next == hWnd() || ui::IsDescendant(hWnd(), next)) return;
  CField* taking = pFieldFromHwnd(next);
  if (taking && pWindow && taking->pWindow == pWindow && pWindow->pFocusField != taking)
    bLeaveRowForFocusOutside(kLeftByFocusMove);
}

bool CRepeater::bMoveRowInEdit(RowMove operation, int32_t rowArgument, uint32_t flags) noexcept {
  constexpr int32_t kWindowGone = -1, kRefused = 0;
  if (!bMoveRowAndSelect(operation, rowArgument, flags)) return false;
  if (!editing) return !(alwaysInput && nSelectionMode() == 3) || nRowEntryAfterMove(flags) != kWindowGone;
  CField* window = pWindow;
  CField* record = window ? window->pFocusField : nullptr;
  const int32_t entry = nRowEntryAfterMove(flags);
  if (entry == kWindowGone) return false;
  if (window && !window->pFocusField) window->pFocusField = record;
  if (entry == kRefused) {
    if (nSelectionMode() == kNoSelectionWithInput) return false;
    EndEdit();
  }
  return true;
}

// The edit moves to another row once its field and row were left.
CField* CRepeater::pMoveEditTo(int32_t row, CField* field, uint32_t changeFlags) noexcept {
  if (!bChangeRow(row, field, changeFlags)) return nullptr;
  if (!bMoveRowInEdit(kMakeCurrent, row, kMoveKeepCell | kMoveNoReentry) || nCaretRow() != row || !editing)
    return nullptr;
  PlaceEditors(true);
  focusedTemplateField = field;
  return field;
}

CField* CRepeater::TabToNextRow() noexcept {
  const int32_t row = nNextInputRow(nCaretRow() + 1, 1);
  if (row < 0) return LeaveRepeater(true);
  return pMoveEditTo(row, pFirstTemplateField(), kByTabChange);
}

CField* CRepeater::TabToPreviousRow() noexcept {
  const int32_t row = nNextInputRow(nCaretRow() - 1, -1);
  if (row < 0) return LeaveRepeater(false);
  CField* last = template_.pLastInTabOrder();
  return pMoveEditTo(row, last ? last : pFirstTemplateField(), kByTabChange);
}

// The live field and its row are left here (the field's exit may
// refuse); the window's move then leaves the repeater itself for its next
// (previous) field. Taking input at once, the row stays shown in its
// live fields, no longer in edit; otherwise the edit ends.
CField* CRepeater::LeaveRepeater(bool forward) noexcept {
  if (editing && !bChangeRow(-1, nullptr, 1)) return nullptr;
  CWindowFieldList* chain = pContainer;
  CField* next = chain ? (forward ? chain->pFocusAfter(this) : chain->pFocusBefore(this)) : nullptr;
  if (nSelectionMode() == kNoSelectionWithInput && next && next != this) editing = 0;
  else EndEdit();
  return next;
}
