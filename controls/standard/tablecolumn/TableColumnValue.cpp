// A column's value: the cell of its table's current row; and its mark.
#include <algorithm>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "platform/ui/Window.h"

ILanguageObject* CTableColumn::GetProperty1(CTypedValue* out) noexcept {
  // The column does not keep its own position; the table is asked on each call. A negative index
  // covers both no table and a table that does not hold this column.
  const int32_t column = table_ ? table_->nColumnIndex(this) : -1;
  if (column < 0) out->SetString(u"");
  else table_->GetCellValue(column, table_->nValueRow(), out);
  return this;
}

ILanguageObject* CTableColumn::SetProperty1(CTypedValue* value) noexcept {
  // The result is dropped: a write that the table refuses raises no error here.
  if (table_) bWriteCellValue(table_->nValueRow(), value);
  return this;
}

bool CTableColumn::bWriteCellValue(int32_t row, CTypedValue* value) noexcept {
  const int32_t column = table_ ? table_->nColumnIndex(this) : -1;
  // The value is fitted to the cell kind before it is stored, and the table receives it as text.
  CTypedValue fitted = ConvertForAssign(*value);
  if (column < 0 || !table_->bWriteCellText(column, row, TextOf(fitted))) return false;
  // An open editor on the same row is given the fitted value too, or it would go on showing the
  // old one. This comes after the table's write, so a refused value does not reach the editor.
  if (table_->editing && row == table_->nCaretRow() && cell_ && cell_->hWnd()) cell_->SetProperty1(&fitted);
  return true;
}

// The cell being edited answers its editor's value; a text edit, the text
// typed so far.
bool CTableColumn::bGetEditedValue(int32_t column, int32_t row, CTypedValue* out) noexcept {
  // Uses table_ without a test: GetCellValue calls it only with a column index of 0 or more, which
  // proves there is a table.
  if (!table_->editing || column != table_->editColumn || row != table_->nCaretRow()) return false;
  CField* editor = table_->pEditorOf(column);
  if (!editor) return false;
  const auto* edit = dynamic_cast<const CEdit*>(editor);
  if (edit && edit->nInputKind == CEdit::kText) out->SetString(platform::ui::WindowTextOf(editor->hWnd()).c_str());
  else editor->GetProperty1(out);
  return true;
}

// The sources are tried in order: the open editor, the stored value, then an empty value.
void CTableColumn::GetCellValue(int32_t row, CTypedValue* out) noexcept {
  const int32_t column = table_ ? table_->nColumnIndex(this) : -1;
  if (column >= 0 && bGetEditedValue(column, row, out)) return;
  const CTypedValue* stored = column >= 0 && row >= 0 ? table_->pCellValue(column, row) : nullptr;
  if (stored && stored->m_nType != kTypeEmpty) {
    out->Assign(*stored);
    return;
  }
  // A stored cell of the empty type answers with an empty value of the column's type. Where the
  // table has no cell at all, the answer is plain empty text, not converted.
  if (stored) return GetValue(out);
  out->SetString(u"");
}

void CTableColumn::GetValue(CTypedValue* out) noexcept {
  // The empty value is made by converting empty text to the column's type in place.
  out->SetString(u"");
  out->nConvert(nValueType(), 0, nullptr);
}

void CTableColumn::GetCurrentValue(CTypedValue* out) noexcept {
  const int32_t column = table_ ? table_->nColumnIndex(this) : -1;
  // Row -1 stands for no column as well as no current row, so the single test below also guards
  // table_.
  const int32_t row = column < 0 ? -1 : table_->nCaretRow();
  if (row >= 0) {
    table_->GetCellValue(column, row, out);
    return;
  }
  GetValue(out);
}

void CTableColumn::WriteCurrentValue(std::u16string* sink) noexcept {
  CTypedValue value;
  GetCurrentValue(&value);
  // Appends, so what the sink already holds stays in front.
  sink->append(TextOf(value));
}

bool CTableColumn::GetCellScreenRect(platform::ui::Rect* out) noexcept {
  const int32_t column = table_ ? table_->nColumnIndex(this) : -1;
  const int32_t row = column < 0 ? -1 : table_->nCaretRow();
  // The row is tested first, because a row of 0 or more is what proves that table_ is set.
  if (row < 0 || !table_->hWnd()) return false;
  platform::ui::Rect cell = table_->GetCellRect(row, table_->nFindInColumnOrder(column));
  // The cell is cut to the table's area. One from -10 to 30 becomes 0 to 30; one that ends at -5
  // becomes 0 to -5, and the test below answers false for it.
  cell = {std::max(cell.left, 0), std::max(cell.top, 0), std::min(cell.right, table_->nTableWidth()),
          std::min(cell.bottom, table_->nTableHeight())};
  if (cell.right <= cell.left || cell.bottom <= cell.top) return false;
  platform::ui::Point corners[2] = {{cell.left, cell.top}, {cell.right, cell.bottom}};
  for (platform::ui::Point& corner : corners) platform::ui::ClientToScreen(table_->hWnd(), &corner);
  *out = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  return true;
}

ILanguageObject* CTableColumn::GetProperty46(CTypedValue* out) noexcept {
  GetCurrentValue(out);
  return this;
}

void CTableColumn::SetMarkFlag(int32_t value) noexcept {
  constexpr int32_t kMarked = 2, kUnmarked = 0;
  // Only 2 and 0 are accepted. A 1 sets a pending error and leaves the mark as it was.
  if (value != kMarked && value != kUnmarked) {
    SetPendingError(kErrBadItemBreadth, 1);
    return;
  }
  // Only the mark's own bit changes; the other bits of the word are kept.
  if (value == kMarked) markWord |= kMarkBit;
  else markWord &= ~kMarkBit;
  RepaintTable();
}

ILanguageObject* CTableColumn::SetProperty157(CTypedValue* value) noexcept {
  SetMarkFlag(::IntOf(value));
  return this;
}

ILanguageObject* CTableColumn::GetProperty157(CTypedValue* out) noexcept {
  out->SetInt32(bMarked() ? 2 : 0);
  return this;
}
