/*
 * Tracks each kept page in a hash table keyed by file and position, and in a list that runs from
 * the most to the least recently used. GetPage finds or reads a page; ReleasePage writes it when
 * dirty and moves it to the front. Insert evicts from the far end until the byte total fits the
 * budget. A null table means nothing is kept. The private helpers rely on their caller holding the
 * recursive lock.
 */
#include "database/localfile/PageCache.h"

#include <vector>

#include "database/foundation/Checksum.h"

size_t CPageCache::SKeyHash::operator()(const SKey& key) const noexcept {
  const uint32_t file = uint32_t(reinterpret_cast<uintptr_t>(key.file));
  const uint32_t position = uint32_t(uint64_t(key.position));
  // With hashKind 0, position 6144 contributes 3, so pages 2048 bytes apart get successive values.
  // Values may coincide, since SKey equality still compares both full fields.
  return hashKind == 0 ? position / 2048 + 8 * file : file + 12 * position;
}

CPageCache::CPageCache(uint32_t budget, uint32_t averagePageSize)
    : m_averagePageSize(averagePageSize ? averagePageSize : 1), m_budget(budget) {
  Rebuild();
}

CPageCache::~CPageCache() { Clear(); }

void CPageCache::Rebuild() {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  Clear();
  if (m_budget == 0) return;
  // A budget of 3,000,000 with pages of 1,000 gives 1,000 here, which then climbs to the prime
  // 1,009.
  uint32_t buckets = m_budget / m_averagePageSize / 3;
  while (!bIsPrime(buckets)) ++buckets;
  m_pages = std::make_unique<std::unordered_map<SKey, CCacheBlock*, SKeyHash>>(buckets, SKeyHash{m_hashKind});
}

void CPageCache::Clear() {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  while (m_leastRecent) Remove(m_leastRecent);
  m_pages.reset();
  m_total = 0;
}

void CPageCache::SetBudget(uint32_t budget) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  m_budget = budget;
}

CCacheBlock* CPageCache::pReadNew(IPageSource& source, int64_t position) {
  CCacheBlock* page = source.pNewPage(position);
  try {
    page->Read();
  } catch (...) {
    page->Release();
    throw;
  }
  return page;
}

CCacheBlock* CPageCache::GetPage(IPageSource& source, const void* file, int64_t position) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  if (!bKeeps()) return pReadNew(source, position);
  const auto found = m_pages->find(SKey{file, position});
  if (found != m_pages->end()) {
    CCacheBlock* page = found->second;
    // Read again into the same object, so its other holders see the new content. A hit leaves the
    // order of use alone; ReleasePage updates it.
    if (page->bChangedOnDisk()) page->Read();
    page->AddRef();
    return page;
  }
  CCacheBlock* page = pReadNew(source, position);
  try {
    Insert(page);
  } catch (...) {
    page->Release();
    throw;
  }
  return page;
}

void CPageCache::ReleasePage(CCacheBlock* page) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  // Comes before the bKeeps test because changes must be saved without a table as well.
  if (page->bIsDirty()) {
    page->Write();
    page->SetDirty(false);
  }
  if (!bKeeps()) return;
  const auto found = m_pages->find(SKey{page->File(), page->nPosition()});
  if (found != m_pages->end() && found->second == page) {
    Unlink(page);
    PushMostRecent(page);
    return;
  }
  // Another object may stand under this key; it must leave first, as emplace would not replace it.
  if (found != m_pages->end()) Remove(found->second);
  Insert(page);
}

void CPageCache::Insert(CCacheBlock* page) {
  const uint32_t size = page->nMemorySize();
  if (size >= maxPageSize) return;
  m_total += size;
  while (m_total > m_budget) {
    // A use count of 1 is the cache's own, so nobody else holds such a page. When none qualifies,
    // the new size is taken back and the page stays uncached.
    CCacheBlock* victim = m_leastRecent;
    while (victim && victim->nUses() != 1) victim = victim->m_previous;
    if (!victim) {
      m_total -= size;
      return;
    }
    if (victim->bIsDirty()) {
      victim->Write();
      victim->SetDirty(false);
    }
    Remove(victim);
  }
  PushMostRecent(page);
  m_pages->emplace(SKey{page->File(), page->nPosition()}, page);
  page->AddRef();
}

void CPageCache::Remove(CCacheBlock* page) noexcept {
  m_total -= page->nMemorySize();
  Unlink(page);
  // The key is read from the page, so this must precede Release, which may delete it.
  if (m_pages) m_pages->erase(SKey{page->File(), page->nPosition()});
  page->Release();
}

void CPageCache::Unlink(CCacheBlock* page) noexcept {
  (page->m_previous ? page->m_previous->m_next : m_mostRecent) = page->m_next;
  (page->m_next ? page->m_next->m_previous : m_leastRecent) = page->m_previous;
  page->m_previous = page->m_next = nullptr;
}

void CPageCache::PushMostRecent(CCacheBlock* page) noexcept {
  page->m_next = m_mostRecent;
  page->m_previous = nullptr;
  (m_mostRecent ? m_mostRecent->m_previous : m_leastRecent) = page;
  m_mostRecent = page;
}

void CPageCache::DropFilePages(const void* file) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  // Collected first because Remove clears m_next, which would cut the walk short.
  std::vector<CCacheBlock*> dropped;
  for (CCacheBlock* page = m_mostRecent; page; page = page->m_next) {
    if (page->File() == file) dropped.push_back(page);
  }
  for (CCacheBlock* page : dropped) Remove(page);
}

uint32_t CPageCache::nTotal() const {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  return m_total;
}

size_t CPageCache::nCachedCount() const {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  return m_pages ? m_pages->size() : 0;
}

CPageCacheHolder::CPageCacheHolder(uint32_t percentage, uint32_t, uint32_t unit, uint32_t averagePageSize)
    : m_cache(std::make_unique<CPageCache>(percentage / 100 * unit, averagePageSize)) {}
