// The memory a list box holds, for the window's memory report: the list
// object, its texts and, for a list of its own rows, each row's record and
// (in a list box) its text.
#include "controls/lists/listbox/ListBox.h"
#include "controls/windows/memory/MemoryCensus.h"

uint64_t CListBox::nGetRowMemory(int32_t row) noexcept {
  if (nGetControlType() != kControlType || row < 0 || row >= int32_t(rows_.size()) || !rows_[size_t(row)]) return 0;
  return sizeof(CListRow) + rows_[size_t(row)]->itemData.size() + 1;
}

uint64_t CListBox::nGetFieldMemory(uint32_t flags) noexcept {
  uint64_t size = nObjectMemorySize(*this, flags);
  if (!(flags & kWithoutObjectPart)) size += sizeof(CListBox);
  for (const std::u16string* text : {&initialRowsText, &extraRowCaption, &extraRowValue, &linkedFile, &browseItem,
                                     &initialBrowseItem, &displayedItem, &storedItem})
    size += text->size();
  for (const auto& entry : displayValueCache_)
    if (entry.second) size += entry.second->size() + 1;
  if (bBrowsing()) return size;
  const bool ownRows = nGetControlType() == kControlType;
  for (int32_t row = 0; row < int32_t(rows_.size()); ++row) size += ownRows ? nGetRowMemory(row) : sizeof(CListRow);
  return size;
}
