// A table's cells as plain text: one cell, a row in display order, the
// whole content, the selected rows and one column. Cells of a line are
// joined with a tab and lines with "\r\n"; a horizontal table gives one
// line per column. A cell's display value is its text as the table shows
// it. The list base's copy commands take these texts.
#include <algorithm>

#include "controls/standard/edit/Edit.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "controls/tables/text/CellTextRules.h"
#include "platform/controls/Edit.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

void Join(std::u16string& all, const std::u16string& piece, bool first, const char16_t* separator) {
  if (!first) all += separator;
  all += piece;
}

}  // namespace

void CTable::GetCellText(int32_t row, int32_t column, std::u16string& text, uint32_t options) noexcept {
  text.clear();
  CTableColumn* own = pGetColumn(column);
  if (!own) return;
  CTypedValue value;
  GetCellValue(column, row, &value);
  if (options & kTextDisplay) {
    const auto* edit = dynamic_cast<CEdit*>(own->pCell());
    if (!edit || !edit->bPassword) text = own->DisplayText(value);
  } else {
    text = CTableColumn::TextOf(value);
  }
  if ((options & kTextRendered) && text.find(kEscape) != std::u16string::npos)
    GetMarkupValueText(text, text, false, kMarkupRender);
  if ((options & kTextTrimmed) && tabletext::bTrimOptionOn()) tabletext::TrimTrailingSpaces(text);
}

bool CTable::bColumnInText(int32_t column, uint32_t options) const noexcept {
  const CTableColumn* own = pGetColumn(column);
  return own && (own->visible || !(options & kTextDisplay));
}

void CTable::GetRowText(int32_t row, std::u16string& text, uint32_t options) noexcept {
  text.clear();
  std::u16string cell;
  bool first = true;
  for (int32_t column : displayOrder) {
    if (!bColumnInText(column, options)) continue;
    GetCellText(row, column, cell, options);
    Join(text, cell, first, u"\t");
    first = false;
  }
}

// One line per column holding the cells of the given rows.
void CTable::GetLinesOfColumns(const std::vector<int32_t>& rows, std::u16string& text, uint32_t options) noexcept {
  text.clear();
  std::u16string line, cell;
  bool firstLine = true;
  for (int32_t column : displayOrder) {
    if (!bColumnInText(column, options)) continue;
    line.clear();
    for (size_t i = 0; i < rows.size(); ++i) {
      GetCellText(rows[i], column, cell, options);
      Join(line, cell, i == 0, u"\t");
    }
    Join(text, line, firstLine, u"\r\n");
    firstLine = false;
  }
}

void CTable::GetLinesOfRows(const std::vector<int32_t>& rows, std::u16string& text, uint32_t options) noexcept {
  text.clear();
  std::u16string line;
  for (size_t i = 0; i < rows.size(); ++i) {
    GetRowText(rows[i], line, options);
    Join(text, line, i == 0, u"\r\n");
  }
}

void CTable::GetContentText(std::u16string& text, uint32_t options) noexcept {
  std::vector<int32_t> rows(size_t(std::max(nGetRowCount(), 0)));
  for (size_t row = 0; row < rows.size(); ++row) rows[row] = int32_t(row);
  if (horizontal) GetLinesOfColumns(rows, text, options);
  else GetLinesOfRows(rows, text, options);
}

void CTable::GetSelectionText(std::u16string& text, uint32_t options) noexcept {
  if (horizontal && !(options & kTextNormalLayout)) GetLinesOfColumns(SelectedRows(), text, options);
  else GetLinesOfRows(SelectedRows(), text, options);
}

void CTable::GetColumnText(int32_t column, std::u16string& text) noexcept {
  text.clear();
  std::u16string cell;
  for (int32_t row = 0; row < nGetRowCount(); ++row) {
    GetCellText(row, column, cell, kCopyOptions);
    Join(text, cell, row == 0, u"\r\n");
  }
}

void CTable::GetCellDisplayValue(int32_t row, int32_t column, CTypedValue* out) noexcept {
  CTableColumn* own = pGetColumn(column);
  std::u16string text;
  if (own) {
    CTypedValue value;
    STableCalculationRow* calculated = pCalculationRow(row);
    std::vector<STableCell>* cells = calculated ? pGetRowCells(row) : nullptr;
    STableCell* cell = cells ? pCellAt(*cells, column) : nullptr;
    if (cell) value.Assign(cell->value);
    else if (!calculated) GetCellValue(column, row, &value);
    if (!value.bIsNull()) text = own->DisplayText(value);
    if (text.find(kEscape) != std::u16string::npos) GetMarkupValueText(text, text, false, kMarkupRender);
    if (tabletext::bTrimOptionOn()) tabletext::TrimTrailingSpaces(text);
  }
  out->SetString(text.c_str());
}

// Cells in creation order; with the display flag the shown columns'
// display values.
bool CTable::GetRowValueText(int32_t row, CTypedValue* value, bool display) noexcept {
  if (row < 0 || row >= nGetRowCount()) return false;
  std::u16string text, cell;
  bool first = true;
  for (int32_t column = 0; column < nColumnCount(); ++column) {
    if (display && !pGetColumn(column)->visible) continue;
    if (display) {
      CTypedValue shown;
      GetCellDisplayValue(row, column, &shown);
      cell = CTableColumn::TextOf(shown);
    } else {
      GetCellText(row, column, cell, 0);
    }
    Join(text, cell, first, u"\t");
    first = false;
  }
  value->SetString(text.c_str());
  return true;
}

// The cell the menu was opened on; while its row is in edit, the text of
// the editor (its selected part when it has one).
void CTable::GetContextCellText(std::u16string* text) noexcept {
  text->clear();
  CTableColumn* own = pGetColumn(contextColumn);
  if (!own) return;
  auto* edit = dynamic_cast<CEdit*>(own->pCell());
  if (edit && edit->bPassword) return;
  CField* editor = editing && edit ? pEditorOf(contextColumn) : nullptr;
  if (editor && editor->hWnd()) {
    *text = ui::WindowTextOf(editor->hWnd());
    const uint32_t selection = uint32_t(ui::SendMessage(editor->hWnd(), ui::EM_GETSEL, 0, 0));
    const size_t start = selection & 0xFFFF, end = std::min<size_t>(selection >> 16, text->size());
    if (start < end) *text = text->substr(start, end - start);
    if (edit->bMultiline) {
      for (size_t at; (at = text->find(u"\r\n")) != std::u16string::npos;) text->erase(at, 1);
    }
    return;
  }
  if (contextRow < 0) return;
  CTypedValue shown;
  GetCellDisplayValue(contextRow, contextColumn, &shown);
  *text = CTableColumn::TextOf(shown);
}

std::u16string CTable::GetAllRowsText(uint32_t flags) noexcept {
  std::u16string text;
  GetContentText(text, flags);
  return text;
}

std::u16string CTable::GetSelectedRowsText(uint32_t flags) noexcept {
  std::u16string text;
  GetSelectionText(text, flags);
  return text;
}
