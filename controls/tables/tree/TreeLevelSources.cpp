// The records of a hierarchical table's rows by level: entry n of the
// level source list names the file of the rows of level n (a uniform
// list's first entry serves every level), and the tree column shows the
// item its third field names for that file.
#include "common/text/TextCompare.h"
#include "controls/tables/tree/HierarchicalTable.h"
#include "controls/tables/tree/LevelSourceList.h"

std::u16string CHierarchicalTable::RowSourceName(int32_t row) noexcept {
  if (levelSources.empty()) return CTable::RowSourceName(row);
  CLevelSourceList list;
  try {
    list.text = levelSources;
    const int32_t level = row == kTopLevel ? 0 : nLevel(row);
    if (list.bUniform() || level <= 0) return levelZeroSource;
    std::u16string source;
    std::u16string* fields[CLevelSourceList::kFields] = {&source, nullptr, nullptr, nullptr, nullptr};
    return list.GetEntry(level, fields) ? source : std::u16string();
  } catch (...) {
    return {};
  }
}

std::u16string CHierarchicalTable::ColumnItemIn(int32_t column, const std::u16string& file) const noexcept {
  if (column != treeColumn || levelSources.empty()) return CTable::ColumnItemIn(column, file);
  try {
    CLevelSourceList list;
    list.text = levelSources;
    const int32_t levels = list.bUniform() ? 1 : list.nLevelCount();
    for (int32_t level = 0; level < levels; ++level) {
      std::u16string source, item;
      std::u16string* fields[CLevelSourceList::kFields] = {&source, nullptr, &item, nullptr, nullptr};
      if (list.GetEntry(level, fields) && !item.empty() &&
          nCompareWideFlags(source.c_str(), -1, file.c_str(), -1, kCmpIgnoreCase | kCmpIgnoreAccents) == 0)
        return CLevelSourceList::ItemName(item);
    }
  } catch (...) {
    return {};
  }
  return CTable::ColumnItemIn(column, file);
}
