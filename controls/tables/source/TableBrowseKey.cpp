// The file a table browses, the key it browses it by, and the rows read
// again from them: a file named with an item ("File.Item") stands for its
// file; the key's column is the table's sort column, and a table holding
// its file in memory only remembers a new key. Rows read again into
// memory are sorted again on the sort they had.
#include <string>

#include "common/text/TextCompare.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/tables/table/Table.h"

namespace {

constexpr uint32_t kItemComparison = kCmpIgnoreCase | kCmpIgnoreAccents;

}  // namespace

int32_t CTable::nFindColumnOfSearchKey(CTypedValue* value) noexcept {
  if ((fillMode != kFillBrowse && fillMode != kFillMemory) || linkedFile.empty() || browseItem.empty()) return -1;
  if (value) value->Assign(searchValue);
  return nColumnOfItem(browseItem);
}

// Positions the source on the first record holding the pending search
// value of the browse key; true when there is none to seek.
bool CTable::SeekSearchValue(IListSource* source) noexcept {
  if (!source || linkedFile.empty() || browseItem.empty() || searchValue.bIsEmpty()) return true;
  return source->bSeekFirst(linkedFile.c_str(), browseItem.c_str(), searchValue, listsource::kSeekExact);
}

void CTable::SetBrowsedFileFromName(const std::u16string& name) noexcept {
  SetSourceName(name.substr(0, name.find(u'.')));
  RefillAfterSourceChange(true);
}

int32_t CTable::nColumnOfItem(const std::u16string& item) const noexcept {
  if (item.empty()) return -1;
  for (int32_t c = 0; c < nColumnCount(); ++c)
    if (nCompareWideFlags(ColumnItem(c).c_str(), -1, item.c_str(), -1, kItemComparison) == 0) return c;
  return -1;
}

void CTable::SetBrowseKey(const std::u16string& key, int32_t direction, uint32_t flags) noexcept {
  const bool descending = direction == 0;
  if (fillMode == kFillMemory) {
    browseItem = key;
    ascendingBrowse = descending ? 0 : 1;
    if (flags & kBrowseItemInitialToo) initialBrowseItem = key;
    return;
  }
  const int32_t wanted = descending ? 0 : 1;
  if (wanted == sortDirection && key == browseItem && sortColumn >= 0 && !(flags & kBrowseItemForce)) return;
  sortDirection = wanted;
  sortColumn = nColumnOfItem(key);
  if (hWnd()) InvalidateHeader();
  SetBrowseItem(key, descending, flags | kBrowseItemForce);
}

int32_t CTable::RefreshFromDataSource(uint32_t flags, IListSource* source, int32_t* filled) noexcept {
  if (fillMode == kFillByProgram) return CListBox::nBoundOperation(flags, source, filled);
  CancelRowAdd();
  selectionOverride = 0;
  lastSortColumn = -1;
  multiSort.clear();
  if (!(flags & kRefreshKeepsEdit)) EndEdit();
  nAddReference();
  SSortSnapshot* sort = pTakeSortSnapshot();
  const int32_t result = CListBox::nBoundOperation(flags, source, filled);
  ApplyAndFreeSortSnapshot(sort);
  if (hWnd()) {
    if (!Content().bBound()) selectionOverride = 1;
    if (calculationRows && !(flags & kRefreshKeepsTotals) && (fillMode == kFillBrowse || nGetRowCount() == 0))
      recomputePending = 1;
    // No column shows the key: the file stands on the searched record.
    if (nFindColumnOfSearchKey(nullptr) < 0 && !bIsEmpty()) SeekSearchValue(pDataFileSource());
  }
  nReleaseReference();
  return result;
}

ILanguageObject* CTable::SetProperty48(CTypedValue* value) noexcept {
  SetBrowsedFileFromName(TextOf(value));
  return this;
}

// A leading "-" browses in descending order.
ILanguageObject* CTable::SetProperty49(CTypedValue* value) noexcept {
  const std::u16string item = TextOf(value);
  const bool descending = !item.empty() && item.front() == u'-';
  SetBrowseKey(descending ? item.substr(1) : item, descending ? 0 : 1, kBrowseItemInitialToo);
  return this;
}
