/*
 * Hands out typed-value records from a linked list of pages, each with a free list threaded
 * through its slots. pTakeValueRecord and ReturnValueRecord hold the pool's lock for their whole
 * run, and the private page helpers rely on that, taking no lock themselves. A page's nFree
 * matches the length of its free list, which is how a page with no record taken is recognised and
 * deleted.
 */
#include "vm/native/context/ValueRecordPool.h"

#include <new>

CValueRecordPool::SPage::SPage() noexcept {
  for (uint32_t i = 0; i < kValueRecordsPerPage; ++i) {
    aSlots[i].pNext = i + 1 < kValueRecordsPerPage ? &aSlots[i + 1] : nullptr;
    aSlots[i].bTaken = false;
  }
  pFree = &aSlots[0];
}

CValueRecordPool::~CValueRecordPool() {
  // Records still taken belong to their holders; only the pages go.
  while (m_pFirst) {
    SPage* pNext = m_pFirst->pNext;
    delete m_pFirst;
    m_pFirst = pNext;
  }
}

uint32_t CValueRecordPool::nPageCount() const noexcept {
  std::lock_guard<std::mutex> guard(m_lock);
  uint32_t n = 0;
  for (const SPage* p = m_pFirst; p; p = p->pNext) ++n;
  return n;
}

uint32_t CValueRecordPool::nFreeCount() const noexcept {
  std::lock_guard<std::mutex> guard(m_lock);
  uint32_t n = 0;
  for (const SPage* p = m_pFirst; p; p = p->pNext) n += p->nFree;
  return n;
}

// When no page has room, ppLink has come to the null link at the end, so the new page is appended
// there; if memory runs out, that link stays null.
CValueRecordPool::SPage* CValueRecordPool::pPageWithFreeRecord() noexcept {
  SPage** ppLink = &m_pFirst;
  for (; *ppLink; ppLink = &(*ppLink)->pNext)
    if ((*ppLink)->nFree) return *ppLink;
  *ppLink = new (std::nothrow) SPage;
  return *ppLink;
}

CValueRecordPool::SPage* CValueRecordPool::pPageOf(const void* pRecord) noexcept {
  const auto nAddress = reinterpret_cast<uintptr_t>(pRecord);
  for (SPage* p = m_pFirst; p; p = p->pNext) {
    const auto nStart = reinterpret_cast<uintptr_t>(&p->aSlots[0]);
    if (nAddress >= nStart && nAddress < nStart + sizeof p->aSlots) return p;
  }
  return nullptr;
}

void CValueRecordPool::FreeEmptyPages() noexcept {
  if (!m_pFirst) return;
  // Starting at the first page's link keeps that page whatever its count, so a nearly empty pool
  // does not allocate a page for each record taken.
  for (SPage** ppLink = &m_pFirst->pNext; *ppLink;) {
    SPage* p = *ppLink;
    if (p->nFree == kValueRecordsPerPage) {
      *ppLink = p->pNext;
      delete p;
    } else {
      ppLink = &p->pNext;
    }
  }
}

CTypedValue* pTakeValueRecord(CValueRecordPool* pPool, const CTypedValue* pTemplate) noexcept {
  std::lock_guard<std::mutex> guard(pPool->m_lock);
  CValueRecordPool::SPage* pPage = pPool->pPageWithFreeRecord();
  if (!pPage) return nullptr;
  CValueRecordPool::SSlot* pSlot = pPage->pFree;
  pPage->pFree = pSlot->pNext;
  --pPage->nFree;
  pSlot->bTaken = true;
  auto* pRecord = new (pSlot->abRecord) CTypedValue;
  if (pTemplate) pRecord->Assign(*pTemplate);
  return pRecord;
}

void ReturnValueRecord(CValueRecordPool* pPool, CTypedValue* pRecord) noexcept {
  if (!pRecord) return;
  std::lock_guard<std::mutex> guard(pPool->m_lock);
  CValueRecordPool::SPage* pPage = pPool->pPageOf(pRecord);
  if (!pPage) return;  // not one of this pool's records
  // The address rounded down to the start of its slot.
  const auto nOffset = reinterpret_cast<uintptr_t>(pRecord) - reinterpret_cast<uintptr_t>(&pPage->aSlots[0]);
  CValueRecordPool::SSlot* pSlot = &pPage->aSlots[nOffset / sizeof(CValueRecordPool::SSlot)];
  if (!pSlot->bTaken) return;
  pSlot->bTaken = false;
  reinterpret_cast<CTypedValue*>(pSlot->abRecord)->~CTypedValue();
  pSlot->pNext = pPage->pFree;
  pPage->pFree = pSlot;
  ++pPage->nFree;
  // Comes last because it may delete the page of this very record, after which pPage and pSlot
  // point nowhere.
  pPool->FreeEmptyPages();
}
