// How the table holds, creates, inserts, finds and counts its columns.
#include <algorithm>
#include <string>
#include <vector>

#include "common/text/TextCompare.h"
#include "controls/objectmodel/fields/WindowFieldList.h"
#include "controls/standard/tablecolumn/PropertyColumn.h"
#include "controls/tables/table/Table.h"

namespace {

constexpr uint32_t kDialogType = 40, kStaticType = 3;
constexpr uint32_t kLooseComparison = kCmpIgnoreCase | kCmpIgnoreAccents;

}  // namespace

// Hands back a reference the caller must release, or null when the kind cannot be made. The dialog
// type turns into a static column here; ReadColumnsBlock passes the edit kind in its place, so
// dialog columns read from a description do not take this path.
CTableColumn* CTable::pCreateColumn(const std::u16string& name, uint32_t type) noexcept {
  if (type == CPropertyColumn::kControlType) return CPropertyColumn::pMake(this, name);
  return CTableColumn::pMake(this, name, type == kDialogType ? kStaticType : type);
}

CWindowFieldList* CTable::pLinkableFields() noexcept { return pFieldList(pWindow); }

CTableColumn* CTable::pAddColumn(const std::u16string& name, uint32_t type) noexcept {
  return pInsertColumn(name, type, columnCount);
}

// Appends first, then turns the new column into place, so a column inserted in the middle goes
// through the same row clearing and resizing as an added one. The pointer returned is borrowed:
// the table's own reference keeps the column alive.
CTableColumn* CTable::pInsertColumn(const std::u16string& name, uint32_t type, int32_t index) noexcept {
  CTableColumn* column = pCreateColumn(name, type);
  if (!column) return nullptr;
  column->title = name;
  AppendColumn(column);
  // AppendColumn took the table's reference, so the one from creation is given up here.
  column->nReleaseReference();
  // columnCount already counts the new column. With three columns before, pAddColumn passes 3,
  // which is now the last index; -1 becomes 0 and 9 becomes 3.
  index = std::clamp(index, 0, columnCount - 1);
  if (index == columnCount - 1) return column;
  std::rotate(columns.begin() + index, columns.end() - 1, columns.end());
  // The numbers from the insertion index move one place to the right.
  std::rotate(displayOrder.begin() + index, displayOrder.end() - 1, displayOrder.end());
  for (size_t at = size_t(index) + 1; at < displayOrder.size(); ++at) ++displayOrder[at];
  displayOrder[size_t(index)] = index;
  return column;
}

void CTable::AppendColumn(CTableColumn* column) noexcept {
  column->nAddReference();
  // A row being added was made for the columns that were.
  CancelRowAdd();
  // Rows are cleared while columns and columnCount still describe them, before the new column is
  // pushed.
  if (nGetRowCount() > 0 && bNewColumnClearsRows()) ClearAllRows();
  columns.push_back(column);
  // The count before the increment is the new column's number; pushed after it, the entry would
  // name a column that does not exist.
  displayOrder.push_back(columnCount);
  ++columnCount;
  ColumnsChanged();
}

// Must run after columnCount has changed, because the calculation rows' cell arrays are cut or
// grown to that count.
void CTable::ColumnsChanged() noexcept {
  OnRowsChanged(kRowCellsResized, 0);
  if (!calculationRows) return;
  for (STableCalculationRow& row : calculation) ResizeCellArray(row.cells, columnCount);
}

// Null for a number out of range; pFindColumnByName relies on this to turn the -1 of a failed
// search into null.
CTableColumn* CTable::pGetColumn(int32_t number) const noexcept {
  return number >= 0 && number < columnCount ? columns[size_t(number)] : nullptr;
}

int32_t CTable::nFindColumnIndex(const std::u16string& name) const noexcept {
  for (int32_t c = 0; c < columnCount; ++c)
    if (columns[size_t(c)]->bAnswersName(name)) return c;
  return -1;
}

CTableColumn* CTable::pFindColumnByName(const std::u16string& name) const noexcept {
  return pGetColumn(nFindColumnIndex(name));
}

// The first match wins, and the source must be equal too. index is written on success alone, so a
// caller must not read it after null.
CTableColumn* CTable::pFindColumnByItem(const std::u16string& item, uint32_t source, int32_t* index) const noexcept {
  if (item.empty()) return nullptr;
  for (int32_t c = 0; c < columnCount; ++c) {
    const STableColumnLink& link = columns[size_t(c)]->link;
    if (link.source != source || nCompareWideFlags(link.item.c_str(), -1, item.c_str(), -1, kLooseComparison) != 0) continue;
    if (index) *index = c;
    return columns[size_t(c)];
  }
  return nullptr;
}

int32_t CTable::nCountStoredColumns() const noexcept {
  return int32_t(std::count_if(columns.begin(), columns.end(), [](CTableColumn* c) { return !c->bIsGenerated(); }));
}

// A stored last column is taken to mean that no generated column stands before it, so n is then
// the column's number. Otherwise stored columns are counted off; a negative n gives null either
// way.
CTableColumn* CTable::pNthStoredColumn(int32_t n) const noexcept {
  if (columnCount > 0 && !columns.back()->bIsGenerated()) return pGetColumn(n);
  for (CTableColumn* column : columns)
    if (!column->bIsGenerated() && n-- == 0) return column;
  return nullptr;
}

int32_t CTable::nTitleGroupWidth(int32_t column) const noexcept {
  const CTableColumn* first = pGetColumn(column);
  if (!first || (first->titleFlags & CTableColumn::kNoTitleWidth)) return 0;
  int32_t width = first->nWidth();
  if (!(first->titleFlags & CTableColumn::kJoinedTitle)) return width;
  // The flag joins a title to the next column in display order. Widths 50 and 30, both joined,
  // then 20 without the flag give 100. A hidden column adds no width, yet its flag still decides
  // whether the group goes on.
  for (size_t at = size_t(nFindInColumnOrder(column)) + 1; at < displayOrder.size(); ++at) {
    const CTableColumn* next = pGetColumn(displayOrder[at]);
    if (!next) break;
    if (next->visible) width += next->nWidth();
    if (!(next->titleFlags & CTableColumn::kJoinedTitle)) break;
  }
  return width;
}

ILanguageObject* CTable::pFindByName(const char16_t* name, uint32_t kind) noexcept {
  constexpr uint32_t kAnyKind = 0, kColumnKind = 4;
  // For a kind other than any or column, the columns are searched unless the table itself bears
  // the name. The null test comes first because the search builds a string from the pointer.
  if (name && (kind == kAnyKind || kind == kColumnKind || !bIsNamed(name)))
    if (CTableColumn* column = pFindColumnByName(name)) return column;
  return CListBox::pFindByName(name, kind);
}

// An item of several elements binds a column to each, written "item[n]".
void CTable::BindColumnsToItems(const std::vector<SColumnItem>& items) noexcept {
  // c runs on across the items: a single item A and an item B of three elements bind four columns
  // to A, B[1], B[2] and B[3]. Columns beyond the last item lose their old binding at the end.
  int32_t c = 0;
  for (const SColumnItem& item : items) {
    if (item.elements < 2) {
      if (CTableColumn* column = pGetColumn(c++)) column->SetBinding(item.name);
      continue;
    }
    for (int32_t element = 1; element <= item.elements && c < nColumnCount(); ++element) {
      const std::string index = std::to_string(element);
      pGetColumn(c++)->SetBinding(item.name + u"[" + std::u16string(index.begin(), index.end()) + u"]");
    }
  }
  for (; c < nColumnCount(); ++c) pGetColumn(c)->SetBinding(u"");
}
