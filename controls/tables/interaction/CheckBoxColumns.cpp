// A tap on the square of a check-box column ticks or clears its cell at
// once: the cell keeps the text form it had ("O"/"N" or "1"/"0"), the
// column's modification event runs, the other selected rows of a table
// held in memory follow, and a cell of a row showing a record is written
// to the record or into the element of the variable the table shows. A
// tap on an image column runs the column's click event.
#include <algorithm>
#include <string>

#include "controls/lists/content/ListRow.h"
#include "controls/lists/source/ContextListSource.h"
#include "controls/standard/options/CheckBoxCell.h"
#include "controls/standard/options/Option.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "platform/ui/Input.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kEventModified = 17, kEventClick = 18, kLeftButton = 1;
constexpr int32_t kStateNormal = 0;

// The letter must be given as a capital; its small form lies u'a' - u'A' = 32 code units higher,
// so 'O' (79) also matches 'o' (111). Longer or empty text never matches.
bool bSameLetter(const std::u16string& text, char16_t letter) {
  return text.size() == 1 && (text[0] == letter || text[0] == letter + (u'a' - u'A'));
}

}  // namespace

// The text form found goes out through form, and ToggleCheckBox hands it on to SetCheckBoxValue so
// that the new value is written the same way. It stays 0 for other text, including an empty cell,
// and such a cell is then written in digits.
int32_t CTable::nCheckBoxValue(int32_t column, int32_t row, uint32_t* form) noexcept {
  const std::u16string text = CellText(column, row);
  *form = 0;
  if (bSameLetter(text, u'O') || bSameLetter(text, u'N')) *form = kCheckLetters;
  if (text == u"1" || text == u"0") *form = kCheckDigits;
  if (*form) return bSameLetter(text, u'O') || text == u"1" ? kBoxChecked : kBoxUnchecked;
  const auto* box = dynamic_cast<CCheckBoxCell*>(pGetColumn(column) ? pGetColumn(column)->pCell() : nullptr);
  // "-1" is a third state only where the column has one; otherwise it goes through the general
  // conversion below like any other text.
  if (box && box->threeState && text == u"-1") return kBoxIndeterminate;
  CTypedValue value;
  value.SetString(text.c_str());
  return COption::CheckValueOf(&value) == COption::kChecked ? kBoxChecked : kBoxUnchecked;
}

// False means the tap did not hit a square that may be ticked; true means it is used up, even
// where the row could not be selected or read and the cell kept its value.
bool CTable::bCheckBoxClick(int32_t row, int32_t column, int32_t x, int32_t y, uint32_t modifiers) noexcept {
  const CTableColumn* own = pGetColumn(column);
  auto* box = dynamic_cast<CCheckBoxCell*>(own ? own->pCell() : nullptr);
  if (row < 0 || row >= nDisplayedRowCount() || bIsAddRowPlaceholder(row) || !box ||
      !bColumnCanEdit(column, kByKey) || (nState != kStateNormal && !alwaysInput) || pCalculationRow(row))
    return false;
  const ui::Rect square = CheckSquareAt(row, column, *box);
  // The right and bottom edges lie outside: a square from 10 to 23 is hit at x = 10 to 22.
  if (x < square.left || x >= square.right || y < square.top || y >= square.bottom) return false;
  if (!bCanEdit(kByClick) && !(nSelectionMode() == 3 && alwaysInput)) return false;
  // A row not yet selected goes through the ordinary cell click first. If that refuses, or the
  // window is gone afterwards, nothing more of the table may be touched.
  if (!bIsRowSelected(row) && (!bCellClick(row, column, modifiers) || !bHasLiveWindow())) return true;
  if (bShowsDataFile() && !bReadRow(row, 0)) return true;
  ToggleCheckBox(row, column);
  return true;
}

ui::Rect CTable::CheckSquareIn(int32_t row, int32_t column, CCheckBoxCell& box, const ui::Rect& inner) noexcept {
  std::u16string label;
  if (!bCheckCellLabel(row, column, &label)) return box.PlaceCellBox(inner, nullptr);
  // Beside a label the square gets only a strip at the left, no wider than the cell: with a side
  // of 13 and inner from 100 to 180 the strip is 100 to 113, and in a cell 8 wide it is 100 to
  // 108.
  const int32_t side = std::min(box.nScaleMetric(COption::kSquareMetric), inner.Width());
  return box.PlaceCellBox({inner.left, inner.top, inner.left + side, inner.bottom}, nullptr);
}

// As the painter places it: in the cell within its grid lines, after the
// cell's indent.
ui::Rect CTable::CheckSquareAt(int32_t row, int32_t column, CCheckBoxCell& box) noexcept {
  const ui::Rect cell = GetCellRect(row, nFindInColumnOrder(column));
  ui::Rect inner{cell.left, cell.top, cell.right - 1, cell.bottom - 1};
  // The indent is capped at the width so that left never passes right: in an inner width of 19, an
  // indent of 30 leaves an empty rectangle, not an inverted one.
  inner.left += std::min(nCellTextIndent(row, column), inner.Width());
  return CheckSquareIn(row, column, box, inner);
}

namespace {

bool bIsCheckBoxColumn(CTable* table, int32_t column) {
  const CTableColumn* own = table->pGetColumn(column);
  return own && dynamic_cast<CCheckBoxCell*>(own->pCell());
}

}  // namespace

// Works on the first selected row and its first editable check-box column, counted by column
// number and not by display order. The key counts as used once such a column is found, even if the
// row's record could not be read.
bool CTable::bToggleCheckBoxByKey() noexcept {
  if (editing || !bCanEdit(kByKey) || SelectedRows().empty()) return false;
  const int32_t row = SelectedRows().front();
  if (bIsAddRowPlaceholder(row) || pCalculationRow(row)) return false;
  for (int32_t c = 0; c < nColumnCount(); ++c) {
    if (!bColumnCanEdit(c, kByKey) || !bIsCheckBoxColumn(this, c)) continue;
    if (!bShowsDataFile() || bReadRow(row, 0)) ToggleCheckBox(row, c);
    return true;
  }
  return false;
}

void CTable::ToggleCheckBox(int32_t row, int32_t column) noexcept {
  const CTableColumn* own = pGetColumn(column);
  const auto* box = dynamic_cast<CCheckBoxCell*>(own ? own->pCell() : nullptr);
  if (!box) return;
  uint32_t form = 0;
  const int32_t old = nCheckBoxValue(column, row, &form);
  int32_t value = old == kBoxChecked ? kBoxUnchecked : kBoxChecked;
  // With three states the cycle is unchecked, checked, indeterminate, unchecked.
  if (box->threeState)
    value = old == kBoxIndeterminate ? kBoxUnchecked : old == kBoxChecked ? kBoxIndeterminate : kBoxChecked;
  const uint32_t flags = kCheckRunsEvent | form;
  // The modification event may close the table, so a reference keeps the object alive for the
  // window tests that follow each write.
  nAddReference();
  SetCheckBoxValue(column, row, value, flags);
  if (bHasLiveWindow() && bIsRowSelected(row) && fillMode != kFillBrowse) {
    // Iterates over a copy, since the event run for each row may change the selection. The others
    // take the tapped row's new value and form instead of being toggled: tapping a cleared row
    // while a ticked one is also selected leaves both ticked.
    const std::vector<int32_t> others = SelectedRows();
    for (int32_t other : others) {
      if (other == row) continue;
      SetCheckBoxValue(column, other, value, flags);
      if (!bHasLiveWindow()) break;
    }
  }
  nReleaseReference();
}

// The column must exist; ToggleCheckBox has checked it. The order is cell text, event, repaint,
// then record or variable, so a refused write runs no event and stores nothing.
void CTable::SetCheckBoxValue(int32_t column, int32_t row, int32_t value, uint32_t flags) noexcept {
  const bool checked = value != kBoxUnchecked;
  std::u16string text = value == kBoxIndeterminate ? u"-1" : checked ? u"1" : u"0";
  if (flags & kCheckLetters) text = checked ? u"O" : u"N";
  if (!bWriteCellText(column, row, text)) return;
  const CListRow* record = pGetRowRecord(row);
  // Decided before the event runs, because the row's record pointer may not outlast it. A row
  // still being added, or one without a position in the file, is not written here.
  const bool toRecord = bShowsDataFile() && !ColumnItem(column).empty() && !bIsRowBeingAdded(row) && record &&
                        record->position != listsource::kNoPosition;
  if (bShowsDataFile() && row == nCaretRow()) rowModified = 1;
  if (CField* cell = pGetColumn(column)->pCell(); cell && (flags & kCheckRunsEvent)) {
    bRunColumnEvent(cell, kEventModified);
    if (!bHasLiveWindow()) return;
  }
  const ui::Rect cell = GetCellRect(row, nFindInColumnOrder(column));
  Invalidate(&cell, 0);
  if (toRecord) WriteRowOfCheckBox(row);
  else if (bShowsVariable()) WriteRowThroughRecord(row);
}

// The file keeps its current record.
void CTable::WriteRowOfCheckBox(int32_t row) noexcept {
  auto* source = dynamic_cast<CContextListSource*>(pDataFileSource());
  const std::u16string* line = pszGetRowText(row);
  if (!source || !line) return;
  // A copy, so the text does not depend on the list's own string while the source is being
  // modified.
  const std::u16string cells = *line;
  const int32_t saved = source->nSavePosition(linkedFile.c_str(), browseItem.c_str());
  if (!ModifyRecordForRow(source, row, cells)) KeepSourceError(source);
  else if (row == nCaretRow()) rowModified = 0;
  if (saved == listsource::kNoPosition) return;
  source->bRestorePosition(saved, listsource::kRestoreKeep);
  // The saved position is owned here and must be freed after the restore; when none could be
  // saved, there is nothing to restore or free.
  source->FreePosition(saved);
}

// The column's click event runs; the tap goes on to the cell unless the
// window went, the event refused or the button was released meanwhile.
bool CTable::bImageColumnClick(int32_t row, int32_t column) noexcept {
  const CTableColumn* own = pGetColumn(column);
  CField* cell = own ? own->pCell() : nullptr;
  if (!cell || own->nCellKind() != CTableColumn::kImageCell || row < 0 || row >= nGetRowCount() ||
      cell->nState != kStateNormal)
    return false;
  if (!bRunColumnEvent(cell, kEventClick) || !bHasLiveWindow()) return true;
  // The key state is negative while the button is down. Once it has been released, the capture is
  // given up, but only if this table's window holds it.
  if (ui::AsyncKeyState(kLeftButton) >= 0) {
    if (ui::GetCapture() == hWnd()) ui::ReleaseCapture();
    return true;
  }
  return false;
}
