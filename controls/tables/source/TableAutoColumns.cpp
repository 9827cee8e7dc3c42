// Columns made for the items of a data file or query: the table drops its
// columns, makes one "_COL" column per item (per element of an array
// item), each with an editor and a width fitting the item's type, and then
// browses the source.
#include <algorithm>
#include <string>
#include <vector>

#include "common/component/DatabaseContextFace.h"
#include "common/heapstrings/HeapString.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"

namespace {

// One item of the source as the database context lists it.
struct SListedItem {
  std::u16string name, caption;
  uint32_t type = 0, size = 0, count = 1;
};

// Empty pieces are kept and the text after the last separator is always added, so the result has
// at least one piece, even for an empty text. ParseItemLines relies on this when it reads
// fields[0] unchecked. With a tab as separator, "A", tab, tab, "B" gives "A", "" and "B".
std::vector<std::u16string> Split(const std::u16string& text, const std::u16string& separator) {
  std::vector<std::u16string> pieces;
  size_t start = 0;
  for (size_t at; (at = text.find(separator, start)) != std::u16string::npos; start = at + separator.size())
    pieces.push_back(text.substr(start, at - start));
  pieces.push_back(text.substr(start));
  return pieces;
}

// Reads the leading digits and stops at the first other character: "12x" gives 12, and a text
// without leading digits gives 0. The number is capped at UINT32_MAX after each digit, so the next
// multiplication by 10 cannot overflow the 64-bit variable.
uint32_t nDecimal(const std::u16string& text) noexcept {
  uint64_t number = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') break;
    number = std::min<uint64_t>(number * 10 + uint32_t(c - u'0'), UINT32_MAX);
  }
  return uint32_t(number);
}

// The detail lines: name, "T" or "N", type, size, element count, caption.
std::vector<SListedItem> ParseItemLines(const std::u16string& text) {
  std::vector<SListedItem> items;
  if (text.empty()) return items;
  for (const std::u16string& line : Split(text, u"\r\n")) {
    const std::vector<std::u16string> fields = Split(line, u"\t");
    // A line break at the end of the list leaves an empty last piece, which must not become an
    // item without a name.
    if (fields[0].empty()) continue;
    SListedItem item;
    item.name = fields[0];
    // Fields missing at the end of a short line keep the defaults of SListedItem. A line with only
    // a name thus has type 0, for which bColumnForItem makes no column.
    if (fields.size() > 2) item.type = nDecimal(fields[2]);
    if (fields.size() > 3) item.size = nDecimal(fields[3]);
    if (fields.size() > 4) item.count = std::max<uint32_t>(nDecimal(fields[4]), 1);
    if (fields.size() > 5) item.caption = fields[5];
    items.push_back(std::move(item));
  }
  return items;
}

bool bListItems(IDatabaseContextFace* context, const std::u16string& source, std::u16string* out) noexcept {
  char16_t* text = nullptr;
  const bool listed = nCallContext(context, kOpListItems, reinterpret_cast<uintptr_t>(&text),
                                   reinterpret_cast<uintptr_t>(source.c_str()), kListItemDetails) != 0;
  // The context's text is copied before it is freed, and it is freed whether or not the call
  // succeeded.
  if (text) *out = text;
  HStrFree(&text);
  return listed;
}

}  // namespace

// The editor and width of the column made for an item, by its type; false
// for an item that makes no column (w is the table's width).
bool CTable::bColumnForItem(uint32_t itemType, uint32_t size, uint32_t flags, int32_t w, uint32_t* cell,
                            int32_t* width) noexcept {
  // The wanted width is 64-bit because size * 10 can exceed 32 bits. In a table 300 wide, a text
  // of size 12 gets 120 and one of size 50 is held to 300.
  const auto fit = [w](int64_t wanted) { return int32_t(std::min<int64_t>(w, wanted)); };
  *cell = CTableColumn::kEditCell;
  // Some cases set the cell kind and width and still answer false, so the caller must go by the
  // answer alone. The fixed widths of 20 and the default width are not limited to the table's
  // width.
  switch (itemType) {
    case 0: return false;
    case 1: case 28:
      if (!(flags & kBindBooleans)) return false;
      if (!(flags & kBindBooleansAsEdits))
        *cell = fillMode == kFillBrowse ? CTableColumn::kStaticCell : CTableColumn::kCheckCell;
      *width = fit(80); return true;
    case 8: *width = fit(80); return true;
    case 23: *cell = CTableColumn::kCheckCell; *width = fit(80); return (flags & kBindStatusItems) != 0;
    case 2: case 29: *width = fit(int64_t(size) * 10); return true;
    case 3: case 9: *width = fit(50); return true;
    case 4: case 12: *width = fit(20); return true;
    case 5: case 22: case 6: case 7: case 19: case 20: *width = fit(100); return true;
    case 11: *width = fit(80); return true;
    case 13: case 17: *width = fit(90); return true;
    case 14: *width = fit(100); return true;
    case 15: case 30: *width = fit(200); return !(flags & kBindNoMemos);
    case 16: case 18: *cell = CTableColumn::kImageCell; *width = 20; return !(flags & kBindNoImages);
    case 21:
      *cell = (flags & kBindNoImages) ? CTableColumn::kEditCell : CTableColumn::kImageCell;
      *width = (flags & kBindNoImages) ? fit(200) : 20;
      return true;
    case 24: *width = fit(180); return true;
    case 25: *width = fit(140); return true;
    case 26: *width = fit(10); return true;
    case 27: *cell = CTableColumn::kCheckCell; *width = 20; return true;
    case 31: *width = fit(int64_t(size) * 10); return true;
    case 32: case 33: *cell = CTableColumn::kCheckCell; *width = fit(100); return true;
    default: *width = CTableColumn::kDefaultWidth; return true;
  }
}

void CTable::AddItemColumn(const std::u16string& title, const std::u16string& link, uint32_t cell,
                           int32_t width) noexcept {
  // Only generated columns are counted, before the new one is added. With two of them present the
  // next is "_COL3", however many described columns the table has.
  const int32_t number = int32_t(std::count_if(columns.begin(), columns.end(),
                                               [](CTableColumn* c) { return c->bIsGenerated(); })) + 1;
  const std::string digits = std::to_string(number);
  CTableColumn* column = pAddColumn(u"_COL" + std::u16string(digits.begin(), digits.end()), cell);
  if (!column) return;
  column->SetTitle(title);
  column->SetBinding(link);
  column->link.item = link;
  column->link.flags |= CTableColumn::kGeneratedLink;
  column->SetWidth(width);
  column->baseWidth = width;
}

bool CTable::bBindToDataSource(const std::u16string& source, uint32_t flags) noexcept {
  IDatabaseContextFace* context = pFieldDatabaseContext();
  if (!context) {
    SetPendingError(kErrNoDatabaseContext, pszGetName());
    return false;
  }
  std::u16string listed;
  // The items are listed before any column is removed, so a source that cannot be listed leaves
  // the table's columns, file and fill mode as they were.
  if (!bListItems(context, source, &listed)) {
    CXError error;
    bTakeContextError(context, &error);
    SetPendingErrorCopy(&error);
    return false;
  }
  // Without the keep flag every column goes, from the last to the first, so that no remaining
  // column changes its number during the loop.
  if (flags & kBindKeepDescribedColumns) RemoveGeneratedColumns();
  else
    while (columnCount > 0) DeleteColumn(columnCount - 1);
  for (const SListedItem& item : ParseItemLines(listed)) {
    uint32_t cell = 0;
    int32_t width = 0;
    if (!bColumnForItem(item.type, item.size, flags, nTableWidth(), &cell, &width)) continue;
    const std::u16string& title = (flags & kBindCaptions) && !item.caption.empty() ? item.caption : item.name;
    // An item "QTY" of 3 elements makes columns linked to "QTY[1]", "QTY[2]" and "QTY[3]", all
    // with the same title, editor and width.
    for (uint32_t element = 1; item.count > 1 && element <= item.count; ++element) {
      const std::string digits = std::to_string(element);
      AddItemColumn(title, item.name + u"[" + std::u16string(digits.begin(), digits.end()) + u"]", cell, width);
    }
    if (item.count <= 1) AddItemColumn(title, item.name, cell, width);
  }
  // The mode and the file are set before InitialFill because bMakeItemData and ColumnItemIn read
  // both to build a row's cells. A table holding its file in memory keeps that mode.
  if (fillMode == kFillByProgram || fillMode == kFillVariable) fillMode = kFillBrowse;
  linkedFile = source;
  browseItem.clear();
  InitialFill(nullptr, nullptr);
  // Fitting measures the columns and replaces the widths chosen by item type, so it comes after
  // the fill. With kBindNoFitting those widths stay.
  if (!(flags & kBindNoFitting)) FitColumns(true);
  InvalidateHeader();
  Invalidate(nullptr, 0);
  return true;
}
