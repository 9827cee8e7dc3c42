/*
 * Makes a row for the record next to a given row's saved position, skipping rejected ones; with no
 * row given it starts at the first kept record, whatever the direction.
 */
#include <string>

#include "controls/lists/content/ListContent.h"
#include "controls/lists/content/ListRow.h"

CListRow* CListContent::pWalkRecord(const CListRow* from, bool backwards) noexcept {
  if (!bound_ || bMemoryMode()) return nullptr;
  const bool read = from ? bRestoreRowPosition(from) && (backwards ? bReadPrevious() : bReadNext()) &&
                               bSkipRejected(backwards, nullptr)
                         : bReadFirstKept();
  std::u16string item;
  return read && bCurrentItemData(&item) ? pNewCurrentRow(std::move(item)) : nullptr;
}
