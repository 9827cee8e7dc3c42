// The cells of a table's rows, kept as the tab-separated pieces of each
// row's text by column number; reading a row from the table's source and
// reloading the rows.
#include <algorithm>

#include "controls/lists/content/ListRow.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "platform/ui/Paint.h"

namespace ui = platform::ui;

std::u16string CTable::PieceOf(const std::u16string* text, int32_t column) {
  if (!text || column < 0) return {};
  size_t start = 0;
  for (int32_t i = 0; i < column; ++i) {
    start = text->find(u'\t', start);
    if (start == std::u16string::npos) return {};
    ++start;
  }
  return text->substr(start, text->find(u'\t', start) - start);
}

std::u16string CTable::CellText(int32_t column, int32_t row) noexcept {
  if (row < 0 || row >= nGetRowCount()) return {};
  return PieceOf(pszGetRowText(row), column);
}

void CTable::GetCellValue(int32_t column, int32_t row, CTypedValue* out) noexcept {
  if (const CTypedValue* value = pCellValue(column, row)) out->Assign(*value);
  else out->SetString(u"");
}

bool CTable::bWriteCellText(int32_t column, int32_t row, const std::u16string& text, bool showNow) noexcept {
  if (column < 0 || column >= nColumnCount() || row < 0 || row >= nGetRowCount()) return false;
  const std::u16string* old = pszGetRowText(row);
  // Pieces past the columns stay as they were.
  const int32_t held = old ? int32_t(std::count(old->begin(), old->end(), u'\t')) + 1 : 0;
  const int32_t pieces = std::max({nColumnCount(), column + 1, held});
  std::u16string line;
  for (int32_t c = 0; c < pieces; ++c) {
    if (c) line += u'\t';
    line += c == column ? text : PieceOf(old, c);
  }
  if (!bReplaceRowLine(row, line)) return false;
  // A gauge shows its progress at once, also to a loop that runs no messages.
  if (showNow && hWnd() && !(byFlags & kFlagFrozen) && pGetColumn(column)->nCellKind() == CTableColumn::kGaugeCell)
    return bPaintSurvived();
  return true;
}

// The paint runs the rows' display events, which may close the window.
bool CTable::bPaintSurvived() noexcept {
  nAddReference();
  ui::UpdateWindow(hWnd());
  const bool alive = hWnd() != 0;
  nReleaseReference();
  return alive;
}

bool CTable::bReplaceRowLine(int32_t row, const std::u16string& line) noexcept {
  const std::u16string* old = pszGetRowText(row);
  if (old && *old == line) return true;
  MarkCalculationsStale();
  if (bShowsDataFile() || bShowsVariable()) rowModified = 1;
  if (fillMode != kFillBrowse) {
    SetRowText(row, line);
    return true;
  }
  // A browsed row is held by the list's cache until it is written back.
  CListRow* record = pGetRowRecord(row);
  if (!record) return false;
  record->itemData = line;
  const platform::ui::Rect cells = GetTableRowRect(row);
  Invalidate(&cells, 0);
  return true;
}

bool CTable::bReadRow(int32_t row, uint32_t flags) noexcept {
  CListContent& content = Content();
  if (row < 0 || pCalculationRow(row)) {
    if (content.bBound()) content.bMakeCurrent(-1);
    return true;
  }
  if (!content.bBound()) return row < nGetRowCount();
  // A row the program added to rows held in memory, or the row being
  // added to browsed rows, has no record yet.
  if (bIsRowBeingAdded(row)) {
    content.bMakeCurrent(-1);
    return true;
  }
  if (fillMode == kFillMemory) {
    const CListRow* record = pGetRowRecord(row);
    if (!record) return false;
    if (record->position == listsource::kNoPosition) return true;
  }
  const int32_t contentRow = row - (extraFirstRow ? 1 : 0);
  if (content.bMakeCurrent(contentRow)) return true;
  if (!(flags & kReadReloads)) return false;
  ReloadRows(true, nullptr);
  if (content.bMakeCurrent(contentRow)) return true;
  content.bMakeCurrent(-1);
  return false;
}

void CTable::ReloadRows(bool, IListSource* source) noexcept {
  bRefill(kRefillNoSelection, source, nullptr);
  if (editing) {
    PlaceEditors(true);
  }
  if (!bHasLiveWindow()) return;
  UpdateScrollBars();
  Invalidate(nullptr, 0);
}
