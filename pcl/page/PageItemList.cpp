/*
 * Owns the page's items through an array of pointers kept sorted at insertion, and lowers the
 * first pending row when an added item starts above it.
 */
#include "pcl/page/PageItemList.h"

#include <algorithm>
#include <cstring>

#include "pcl/page/PclPageItem.h"

CPclPageItem* CPageItemList::pAt(uint32_t index) const noexcept {
  CPclPageItem* item = nullptr;
  std::memcpy(&item, m_items.pAt(index), sizeof(item));
  return item;
}

bool CPageItemList::bAdd(CPclPageItem* item) noexcept {
  if (!item) return false;
  // Searching from the end and stopping at an equal layer keeps the adding order: into layers 1,
  // 2, 4 a new 2 goes to index 2.
  uint32_t at = m_items.nCount();
  while (at > 0 && pAt(at - 1)->nLayer() > item->nLayer()) --at;
  if (!m_items.bInsertAt(&item, at)) {
    delete item;
    return false;
  }
  // An item that starts above the page is pending from its first row.
  const uint32_t top = uint32_t(std::max(item->Box().top, 0));
  if (top < m_firstPendingRow) m_firstPendingRow = top;
  return true;
}

// The first pending row is left as it stands.
void CPageItemList::Remove(uint32_t index) noexcept {
  delete pAt(index);
  m_items.RemoveAt(index);
}

void CPageItemList::Clear() noexcept {
  for (uint32_t i = 0; i < m_items.nCount(); ++i) delete pAt(i);
  m_items.FreeAll();
  m_firstPendingRow = UINT32_MAX;
}
