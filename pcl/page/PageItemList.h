#pragma once
// The items of the current page in drawing order: by layer, equal layers
// in the order they were added; with the smallest top row among them.
#include <cstdint>

#include "common/containers/DynArray.h"

class CPclPageItem;

class CPageItemList {
 public:
  CPageItemList() noexcept : m_items(sizeof(CPclPageItem*), 30) {}
  ~CPageItemList() { Clear(); }
  CPageItemList(const CPageItemList&) = delete;
  CPageItemList& operator=(const CPageItemList&) = delete;

  // Takes the item; false for a null item or when memory is short (the
  // item is then deleted).
  bool bAdd(CPclPageItem* item) noexcept;
  uint32_t nCount() const noexcept { return m_items.nCount(); }
  CPclPageItem* pAt(uint32_t index) const noexcept;
  // Deletes the item at that index.
  void Remove(uint32_t index) noexcept;
  // Deletes every item; no pending row.
  void Clear() noexcept;
  // The smallest top row, -1 (as unsigned) when none.
  uint32_t nFirstPendingRow() const noexcept { return m_firstPendingRow; }
  void SetFirstPendingRow(uint32_t row) noexcept { m_firstPendingRow = row; }

 private:
  CDynArray m_items;
  uint32_t m_firstPendingRow = UINT32_MAX;
};
