// The table's automatic context menu: besides the list's items, cutting
// the selected rows, copying the cell under the menu's point, the
// selected rows, that cell's column and the whole table as text. An item
// whose automatic feature is switched off is not shown.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "controls/appearance/utilities/ClipboardText.h"
#include "controls/objectmodel/component/MessageTexts.h"
#include "controls/objectmodel/contextmenu/AutoFeatures.h"
#include "controls/objectmodel/contextmenu/MenuOptions.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

bool CTable::bHasAutoOptions() noexcept {
  if (owningCombo) return false;
  for (uint32_t command : {kCommandCut, kCommandCopyCell, kCommandCopySelected, kCommandCopyAll, kCommandPaste})
    if (bIsAutoFeatureEnabled(this, command)) return true;
  return CListBox::bHasAutoOptions();
}

void CTable::AddAutoOptions(ui::Hmenu menu) noexcept { FillAutoMenu(menu); }

bool CTable::bRunCommand(uint32_t command) noexcept { return bOnCommand(command); }

bool CTable::bOnCommand(uint32_t command) noexcept {
  if (bExecuteAutoCommand(command)) return true;
  CField* editor = editing ? pEditorOf(contextColumn) : nullptr;
  return editor && editor->bRunCommand(command);
}

// The cell under the pointer where the menu opens; none for the menu of
// the header's button.
void CTable::FillAutoMenu(ui::Hmenu menu) noexcept {
  const ui::Point point = ContextMenuPoint();
  contextRow = hWnd() && !menuFromButton ? nRowAtPoint(point.x, point.y) : -1;
  contextColumn = contextRow >= 0 ? nColumnAtX(horizontal ? point.y : point.x, contextRow) : -1;
  CListBox::AddAutoOptions(menu);
  const bool selected = !SelectedRows().empty();
  CAutoMenuOption::pAddOption(this, menu, kMessageCutRows, kCommandCut, selected && !bIsDisabled(), 0, false);
  AddCopyMenuItems(menu, contextColumn, selected);
  AddCopyAllItem(menu);
  AddPasteItem(menu);
}

ui::Point CTable::ContextMenuPoint() noexcept {
  ui::Point point = ui::CursorPosition();
  if (hWnd()) ui::ScreenToClient(hWnd(), &point);
  return point;
}

void CTable::AddCopyCellItem(ui::Hmenu menu, const std::u16string& cell) noexcept {
  if (!cell.empty()) CAutoMenuOption::pAddOptionWithText(this, menu, kMessageCopyCell, cell.c_str(), kCommandCopyCell, true, 0, false);
}

void CTable::AddCopyAllItem(ui::Hmenu menu) noexcept {
  CAutoMenuOption::pAddOption(this, menu, kMessageCopyTable, kCommandCopyAll, !bIsEmpty(), 0, false);
}

void CTable::AddPasteItem(ui::Hmenu menu) noexcept {
  const CTableColumn* column = editing ? pGetColumn(contextColumn) : nullptr;
  const bool intoEditor = column && column->nCellKind() == CTableColumn::kEditCell;
  const bool enabled = intoEditor && ui::ClipboardFormatCount() > 0 && !bIsDisabled();
  CAutoMenuOption::pAddOption(this, menu, kMessagePaste, kCommandPaste, enabled, 0, false);
}

void CTable::PasteIntoContextEditor() noexcept {
  CField* editor = editing ? pEditorOf(contextColumn) : nullptr;
  if (editor && editor->hWnd()) ui::SendMessage(editor->hWnd(), ui::WM_PASTE, 0, 0);
}

void CTable::AddCopyMenuItems(ui::Hmenu menu, int32_t column, bool enabled) noexcept {
  std::u16string cell;
  if (column >= 0) GetCellText(contextRow, column, cell, kTextDisplay);
  AddCopyCellItem(menu, cell);
  const bool several = SelectedRows().size() > 1;
  const uint32_t rows = horizontal ? (several ? kMessageCopyColumns : kMessageCopyOneColumn)
                                   : (several ? kMessageCopyRows : kMessageCopyRow);
  CAutoMenuOption::pAddOption(this, menu, rows, kCommandCopySelected, enabled, 0, false);
  if (column >= 0 && bIsAutoCommandAvailable(kCommandCopyColumn))
    CAutoMenuOption::pAddOption(this, menu, horizontal ? kMessageCopyLine : kMessageCopyColumn, kCommandCopyColumn,
                                enabled, 0, false);
}

// The column's copy goes with the copy of the rows.
bool CTable::bIsAutoCommandAvailable(uint32_t command) noexcept {
  return command != kCommandCopyColumn || bIsAutoFeatureEnabled(this, kCommandCopySelected);
}

bool CTable::bExecuteAutoCommand(uint32_t command) noexcept {
  std::u16string text;
  switch (command) {
    case kCommandCopyCell:
      GetContextCellText(&text);
      break;
    case kCommandCopySelected:
      text = GetSelectedRowsText(kCopyOptions);
      break;
    case kCommandCopyColumn:
      CopyContextColumn();
      return true;
    case kCommandCut:
      CutSelectedRows();
      return true;
    case kCommandPaste:
      PasteIntoContextEditor();
      return true;
    case kCommandCopyAll:
      text = GetAllRowsText(kCopyOptions);
      break;
    default:
      return CListBox::bRunCommand(command);
  }
  bCopyTextToClipboard(text);
  return true;
}

void CTable::CopyContextColumn() noexcept {
  std::u16string text;
  if (contextColumn >= 0) GetColumnText(contextColumn, text);
  bCopyTextToClipboard(text);
}

// The rows go from the last to the first, so that each number still
// names its row; the add-row placeholder is only unselected. The row that
// takes the place of the first row cut is then selected, and current when
// the current row was cut.
void CTable::CutSelectedRows() noexcept {
  std::u16string text;
  GetSelectionText(text, kCopyOptions);
  bCopyTextToClipboard(text);
  std::vector<int32_t> rows = SelectedRows();
  if (rows.empty()) return;
  std::sort(rows.begin(), rows.end(), std::greater<>());
  const bool currentCut = bIsRowSelected(nCaretRow());
  nAddReference();
  int32_t place = -1;
  for (int32_t row : rows) {
    if (!bHasLiveWindow()) break;
    if (bIsAddRowPlaceholder(row)) UnselectRow(row);
    else if (!bDeleteRow(row)) break;
    place = row;
  }
  if (place >= 0 && bHasLiveWindow() && !bIsEmpty()) {
    const int32_t next = std::min(place, nGetRowCount() - 1);
    if (currentCut) SetCurrentAndSelect(next);
    else nSelectRow(next);
  }
  nReleaseReference();
}
