/*
 * Gathers slots into one heap block owned by a counted object, which clears the owning slots and
 * frees the block when destroyed.
 */
#include "vm/interpreter/slots/SlotList.h"

#include <cstdlib>
#include <new>

#include "vm/types/state/StackEntry.h"

CSlotList* CSlotList::pTakeOver(CStackEntry* pSlots, uint32_t n) noexcept {
  auto* pList = new (std::nothrow) CSlotList;
  if (!pList) return nullptr;
  // An empty list keeps a null block, which the later free accepts.
  if (n) {
    pList->m_pSlots = static_cast<CStackEntry*>(std::calloc(n, sizeof(CStackEntry)));
    if (!pList->m_pSlots) {
      delete pList;
      return nullptr;
    }
  }
  for (uint32_t i = 0; i < n; ++i) pList->m_pSlots[i].Move(pSlots[i]);
  pList->m_nCount = n;
  return pList;
}

void CSlotList::DeleteThis() noexcept {
  for (uint32_t i = 0; i < m_nCount; ++i)
    if (m_pSlots[i].m_nOwns) m_pSlots[i].Clear(nullptr);
  std::free(m_pSlots);
  delete this;
}
