// The keys of a table: while a row is in edit the editors' messages pass
// the table's filter first, which moves between cells and rows on Tab,
// the arrows and the page keys; keys that reach the table's own window
// start the edit (F2) or go to the list base.
#include "controls/appearance/utilities/DeviceKind.h"
#include "controls/objectmodel/fields/WindowFieldList.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/interaction/TableHold.h"
#include "controls/tables/table/Table.h"
#include "platform/controls/Edit.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

// The virtual-key code that OnTableKeyDown compares with to start an edit.
constexpr uint32_t kF2 = 0x71;

// The key state is negative while the key is down, because its top bit is the sign. The toggle bit
// alone leaves it positive, so a key that is merely latched doesn't count as held.
bool bHeld(uint32_t key) { return ui::KeyState(key) < 0; }

// Where the caret of an edit editor stands.
struct SCaret {
  // The defaults describe an editor that has no caret: it counts as standing on both its first and
  // its last line, so Up, Down and the page keys aren't held back by a caret.
  uint32_t start = 0, end = 0, length = 0;
  bool firstLine = true, lastLine = true;
};

// Reads the caret by messages to the editor's window. A single-line editor keeps both line flags
// true; a multi-line one is judged by the line on which the selection starts.
SCaret CaretOf(CEdit* edit) {
  SCaret caret;
  const ui::Hwnd window = edit->hWnd();
  // The answer packs both ends of the selection: 0x00070003 means start 3 and end 7.
  const uint32_t selection = uint32_t(ui::SendMessage(window, ui::EM_GETSEL, 0, 0));
  caret.start = selection & 0xFFFF;
  caret.end = selection >> 16;
  caret.length = uint32_t(ui::WindowTextOf(window).size());
  if (edit->bMultiline) {
    const int32_t line = ui::SendMessage(window, ui::EM_LINEFROMCHAR, caret.start, 0);
    caret.firstLine = line == 0;
    // Lines count from 0, so with three lines the caret is on the last when line is 2, as 2 + 1 >=
    // 3.
    caret.lastLine = line + 1 >= ui::SendMessage(window, ui::EM_GETLINECOUNT, 0, 0);
  }
  return caret;
}

}  // namespace

void CTable::OnChildMessage(CField* child, uint32_t message, uint32_t wParam, int32_t lParam, int32_t* result,
                            int32_t* handled) noexcept {
  // Only these messages are looked up; for others, and for windows that aren't an editor of this
  // table, the function returns with result and handled as the caller set them.
  const bool filtered = message == ui::WM_KEYDOWN || message == ui::WM_CHAR || message == ui::WM_KILLFOCUS ||
                        message == ui::WM_LBUTTONDOWN || message == ui::WM_RBUTTONDOWN ||
                        message == ui::WM_LBUTTONDBLCLK || message == ui::WM_MOUSEMOVE;
  const int32_t column = filtered ? nColumnOfEditor(child->hWnd()) : -1;
  if (column < 0) return;
  // The hold lasts until the function returns, so it still covers the window test after the
  // filter, whose actions may move focus, end the edit or destroy the window.
  CTableHold hold(this);
  FilterEditorMessage(column, message, wParam, lParam, result, handled);
  // An editor whose window went with the table's sees nothing more.
  if (!bHasLiveWindow()) *handled = 1;
}

void CTable::FilterEditorMessage(int32_t column, uint32_t message, uint32_t wParam, int32_t lParam, int32_t* result,
                                 int32_t* handled) noexcept {
  const ui::Hwnd child = pEditorOf(column)->hWnd();
  switch (message) {
    case ui::WM_KEYDOWN:
      return OnEditorKeyDown(column, wParam, lParam, result, handled);
    case ui::WM_CHAR:
      // Tab and Enter move between cells; only Ctrl+Enter, or Enter with
      // the Enter-key option, reaches the editor.
      if (ui::GetFocus() != child || wParam == ui::VK_TAB ||
          (wParam == ui::VK_RETURN && !bHeld(ui::VK_CONTROL) && !enterKeyOption))
        *handled = 1;
      return;
    case ui::WM_KILLFOCUS:
      return OnEditorFocusLost(ui::Hwnd(wParam));
    case ui::WM_LBUTTONDOWN:
    case ui::WM_RBUTTONDOWN:
      *result = nClickInEditor(column, handled);
      return;
    case ui::WM_LBUTTONDBLCLK:
      return ReplayDoubleClick(child, lParam, result, handled);
    case ui::WM_MOUSEMOVE:
      headerMouseState = 0;
      return;
    default:
      return;
  }
}

// A double click in an editor is the table's, at the same point.
void CTable::ReplayDoubleClick(ui::Hwnd editor, int32_t at, int32_t* result, int32_t* handled) noexcept {
  // Without the focus the table leaves result and handled alone, and the double click stays the
  // editor's.
  if (!bHasFocus()) return;
  // The message carries x in the low word and y in the high word, relative to the editor. For an
  // editor at (40, 60) in the table, a click at (5, 3) becomes (45, 63).
  ui::Point point{ui::LowWord(at), ui::HighWord(at)};
  ui::MapPoints(editor, hWnd(), &point, 1);
  OnDoubleClickAt(point.x, point.y);
  // With the window still there, the message is not marked as handled, so the editor sees the
  // double click as well.
  if (bHasLiveWindow()) return;
  *result = 0;
  *handled = 1;
}

// Handled is set to 1 before the switch: a case that returns has consumed the key, and one that
// breaks reaches the end, where handled goes back to 0 and the editor gets the key.
void CTable::OnEditorKeyDown(int32_t column, uint32_t key, int32_t, int32_t* result, int32_t* handled) noexcept {
  if (!editing) return;
  if (key == ui::VK_RETURN && bIsSmartphone()) {
    *handled = 1;
    return ValidateRowOnEnter(result, pEditorOf(column));
  }
  // Null for an editor that isn't a CEdit; the tests below then treat it as having the caret at
  // both ends.
  auto* text = dynamic_cast<CEdit*>(pEditorOf(column));
  const bool combo = pGetColumn(column)->nCellKind() == CTableColumn::kComboCell;
  const bool shift = bHeld(ui::VK_SHIFT), ctrl = bHeld(ui::VK_CONTROL);
  // The arrow codes are consecutive (left, up, right, down), so one range covers them. Page keys,
  // Home and End use the switch below in either layout.
  if (horizontal && (key == ui::VK_TAB || (key >= ui::VK_LEFT && key <= ui::VK_DOWN)))
    return OnEditorKeyDownHorizontal(column, key, 0, result, handled);
  const SCaret caret = text ? CaretOf(text) : SCaret{};
  // A selection blocks the move, because the arrow must first collapse it: in "abc", 0 to 0 is the
  // start and 3 to 3 the end, but 0 to 3 is neither. In an empty text both hold.
  const bool atStart = !text || (caret.start == 0 && caret.end == 0);
  const bool atEnd = !text || (caret.start == caret.end && caret.end == caret.length);
  *handled = 1;
  *result = 0;
  switch (key) {
    case ui::VK_TAB:
      // A multi-line editor takes Ctrl+Tab itself.
      if (ctrl && !shift && text && text->bMultiline) break;
      if (shift) bPreviousCell();
      else bNextCell(false);
      return;
    // A combo cell keeps the page keys and the vertical arrows for itself. A multi-line editor
    // keeps them until its caret is on the outermost line in that direction.
    case ui::VK_PRIOR:
      if (!combo && caret.firstLine) return PageUpInEdit();
      break;
    case ui::VK_NEXT:
      if (!combo && caret.lastLine) return PageDownInEdit();
      break;
    case ui::VK_END:
      if (ctrl) return LastRowInEdit();
      break;
    case ui::VK_HOME:
      if (ctrl) return FirstRowInEdit();
      break;
    case ui::VK_LEFT:
      // The key is consumed even when no cell was left. On the first cell, Left leaves the table
      // backwards as Shift+Tab does, while Right passes true below and so stays on the last cell.
      if (atStart) {
        bPreviousCell();
        return;
      }
      break;
    case ui::VK_RIGHT:
      if (atEnd) {
        bNextCell(true);
        return;
      }
      break;
    case ui::VK_UP:
      if (!combo && caret.firstLine) return RowUpInEdit();
      break;
    case ui::VK_DOWN:
      // On the last row the key goes on to the editor, whereas Up on row 0 is consumed and does
      // nothing.
      if (!combo && caret.lastLine && nCaretRow() < nLastRow()) return RowDownInEdit();
      break;
    default:
      break;
  }
  *handled = 0;
}

void CTable::OnEditorKeyDownHorizontal(int32_t column, uint32_t key, int32_t, int32_t* result,
                                       int32_t* handled) noexcept {
  // Here the axes are swapped: Left, Right and Tab change the row, Up and Down the cell. The same
  // convention holds for handled: return consumes the key, break passes it on.
  auto* text = dynamic_cast<CEdit*>(pEditorOf(column));
  const bool combo = pGetColumn(column)->nCellKind() == CTableColumn::kComboCell;
  const SCaret caret = text ? CaretOf(text) : SCaret{};
  const bool atStart = !text || (caret.start == 0 && caret.end == 0);
  // Unlike in the upright layout, an editor without text is not at its end, so Right doesn't
  // change the row there.
  const bool atEnd = text && caret.start == caret.end && caret.end == caret.length;
  *handled = 1;
  *result = 0;
  switch (key) {
    case ui::VK_TAB:
      // RowUpInEdit and RowDownInEdit do nothing at the first and last row, so in this layout Tab
      // doesn't leave the table.
      return bHeld(ui::VK_SHIFT) ? RowUpInEdit() : RowDownInEdit();
    case ui::VK_LEFT:
      if (atStart) return RowUpInEdit();
      break;
    case ui::VK_RIGHT:
      // A non-edit editor takes the key without moving.
      if (atEnd) return RowDownInEdit();
      if (!text) return;
      break;
    case ui::VK_UP:
      if (!combo && caret.firstLine) {
        bPreviousCell();
        return;
      }
      break;
    case ui::VK_DOWN:
      if (!combo && caret.lastLine && nCaretRow() < nLastRow()) {
        bNextCell(true);
        return;
      }
      break;
    default:
      break;
  }
  *handled = 0;
}

// True when the two questions differ: with false some column is not read-only by key, with true
// all of them count as such. Then Enter is turned into Space by both callers below.
bool CTable::bEnterTicksCheckBoxes() noexcept {
  return !bAllColumnsReadOnly(false, kByKey) && bAllColumnsReadOnly(true, kByKey);
}

void CTable::PreTranslate(uint32_t message, uint32_t wParam, int32_t lParam, int32_t* result,
                          int32_t* handled) noexcept {
  if (message == ui::WM_KEYDOWN && wParam == ui::VK_RETURN && bEnterTicksCheckBoxes()) wParam = ui::VK_SPACE;
  CListBox::PreTranslate(message, wParam, lParam, result, handled);
}

void CTable::OnTableKeyDown(uint32_t key, uint32_t keyData) noexcept {
  // This must come before the Space test, so that a translated Enter reaches the check box too.
  // Space and Escape go on to the cell area when their special action reports that it did nothing.
  if (key == ui::VK_RETURN && bEnterTicksCheckBoxes()) key = ui::VK_SPACE;
  if (key == ui::VK_SPACE && bToggleCheckBoxByKey()) return;
  if (key == ui::VK_ESCAPE && bCancelRowHeightDrag()) return;
  if (key == kF2) {
    // F2 ends here even when no edit can start, so the list base doesn't see it.
    if (bCanEdit(kByKey) && nCaretRow() >= 0) bStartEdit(kByKey);
    return;
  }
  OnCellAreaKeyDown(key, keyData);
}

void CTable::OnCellAreaKeyDown(uint32_t key, uint32_t keyData) noexcept { OnKeyDown(key, keyData); }

// The following cell: the next editable column of the row, else the first
// one of the next row; after the last row comes the add-row placeholder
// when the page shows it, and on the last cell Tab leaves the table.
bool CTable::bNextCell(bool byArrow) noexcept {
  const int32_t row = nCaretRow();
  // With editable columns 1 and 3, the step from 1 finds 3 in the same row; from 3 it finds none,
  // and the search from -1 below gives 1 for the next row.
  int32_t next = nNextEditableColumn(editColumn, kByKey);
  if (next >= 0) {
    if (!bLeaveCellForMove(row, editColumn, row, next, true)) return false;
  } else {
    next = nNextEditableColumn(-1, kByKey);
    // The placeholder sits one past the caret row, so it is reached by its index with
    // kMakeCurrent, and real rows by a step of one.
    const bool toPlaceholder = bPlaceholderOnPage(row + 1);
    if ((row >= nLastRow() && !toPlaceholder) || next < 0) {
      if (!byArrow) nLeaveToField(true);
      return false;
    }
    if (!bLeaveCurrentCell(toPlaceholder ? row + 1 : nNextRow(row), next, true)) return false;
    // Set only after the leave succeeded: a refusal keeps the user in the old cell and column.
    editColumn = next;
    constexpr uint32_t kFlags = kMoveKeepCell | kMoveNoReentry | kMoveCellProperties;
    if (!(toPlaceholder ? bMoveRowInEdit(kMakeCurrent, row + 1, kFlags) : bMoveRowInEdit(kNextRow, 1, kFlags)))
      return false;
  }
  // The caret row is read again because the move may have changed it, and editing is tested again
  // because entering a cell may end the edit.
  if (!bEnterCell(nCaretRow(), next, kByKey)) return false;
  if (editing) ActivateEditor(next, false);
  return true;
}

// False means that the field is no editor of this table. True says only that it is one, even if
// the edit stands in another column or the move was refused.
bool CTable::bAdvanceFrom(CField* field) noexcept {
  const int32_t column = nColumnOfEditorField(field);
  if (column < 0) return false;
  CTableHold hold(this);
  if (editing && column == editColumn) bNextCell(false);
  return true;
}

bool CTable::bPreviousCell() noexcept {
  const int32_t row = nCaretRow();
  int32_t previous = nPreviousEditableColumn(editColumn, kByKey);
  if (previous >= 0) {
    if (!bLeaveCellForMove(row, editColumn, row, previous, true)) return false;
  } else {
    // Here -1 asks for the last editable column, which is where a backward step enters the row
    // above. There is no placeholder case in this direction.
    previous = nPreviousEditableColumn(-1, kByKey);
    if (row <= 0 || previous < 0) {
      nLeaveToField(false);
      return false;
    }
    if (!bLeaveCurrentCell(nPreviousRow(row), previous, true)) return false;
    editColumn = previous;
    if (!bMoveRowInEdit(kPreviousRow, 1, kMoveKeepCell | kMoveNoReentry | kMoveCellProperties)) return false;
  }
  if (!bEnterCell(nCaretRow(), previous, kByKey)) return false;
  if (editing) ActivateEditor(previous, false);
  return true;
}

// The order is fixed: leave the cell, move the row, enter the new cell, show its editor. A refused
// leave or move stops the sequence. The target is used only for the leave; the operation decides
// where the row goes. A column of -1 keeps the current one.
void CTable::ReenterAfterMove(RowMove operation, int32_t target, int32_t column) noexcept {
  if (!bLeaveCurrentCell(target, column, true)) return;
  if (column >= 0) editColumn = column;
  constexpr uint32_t kFlags = kMoveKeepCell | kMoveNoReentry | kMoveCellProperties;
  // Single-row steps carry a count of 1; pages and the first and last row carry 0.
  if (!bMoveRowInEdit(operation, operation == kPreviousRow || operation == kNextRow ? 1 : 0, kFlags)) return;
  const int32_t entered = editColumn >= 0 ? editColumn : nNextEditableColumn(-1, kByKey);
  if (!bEnterCell(nCaretRow(), entered, kByKey)) return AfterFailedEntry();
  ActivateEditor(entered, true);
}

void CTable::RowUpInEdit() noexcept {
  const int32_t row = nCaretRow();
  if (row > 0) ReenterAfterMove(kPreviousRow, nPreviousEnterableRow(row, kEditRowMove), -1);
}

void CTable::RowDownInEdit() noexcept {
  const int32_t row = nCaretRow();
  if (row < nLastRow()) ReenterAfterMove(kNextRow, nNextEnterableRow(row, kEditRowMove), -1);
}

void CTable::PageUpInEdit() noexcept {
  if (nCaretRow() <= 0) {
    nLeaveToField(false);
    return;
  }
  ReenterAfterMove(kPreviousPage, nCaretRow() + 1, -1);
}

void CTable::PageDownInEdit() noexcept {
  // A page key on the outermost row leaves the table in that direction instead of being lost.
  if (nCaretRow() >= nLastRow()) {
    nLeaveToField(true);
    return;
  }
  ReenterAfterMove(kNextPage, nCaretRow() + 1, -1);
}

// Lands on the row's first editable column, and LastRowInEdit on its last. If no column is
// editable, the -1 leaves the edit column as it is.
void CTable::FirstRowInEdit() noexcept { ReenterAfterMove(kFirstRow, 0, nNextEditableColumn(-1, kByKey)); }

void CTable::LastRowInEdit() noexcept { ReenterAfterMove(kLastRow, nLastRow(), nPreviousEditableColumn(-1, kByKey)); }

// The row has moved already but its cell refused entry. Selection mode 5 keeps the edit and looks
// for an editable column further on; the other modes end it.
void CTable::AfterFailedEntry() noexcept {
  if (nSelectionMode() != 5) return EndEdit();
  if (bColumnCanEdit(editColumn, kByKey)) return;
  if (const int32_t next = nNextEditableColumn(editColumn, kByKey); next >= 0) ActivateEditor(next, false);
}

// Answers 0 when the current cell refuses to be left, and then the focus stays; otherwise 1, even
// without a container to move it.
int32_t CTable::nLeaveToField(bool forward) noexcept {
  if (!bLeaveCurrentCell(-1, -1, true)) return 0;
  const bool keepsEdit = nSelectionMode() == 5;
  const int32_t row = nCaretRow();
  // In mode 5 editing is 0 only while the focus moves, so that editor keys arriving meanwhile are
  // ignored, and it is set back below.
  if (keepsEdit) editing = 0;
  else EndEdit();
  if (pContainer && forward) pContainer->SetFocusToField(this);
  else if (pContainer) pContainer->SetFocusBack(this);
  if (!keepsEdit) return 1;
  editing = 1;
  // Moving the focus can run other code that changes the current row; the editors must then be
  // placed on the new one.
  if (row != nCaretRow()) {
    PlaceEditors(true);
    Invalidate(nullptr, 0);
  }
  // If the focus is still in one of the table's editors, no other field took it, and the cell is
  // entered again.
  if (editColumn >= 0 && nColumnOfEditor(ui::GetFocus()) >= 0 && bEnterCell(nCaretRow(), editColumn, kByKey))
    ActivateEditor(editColumn, false);
  return 1;
}
