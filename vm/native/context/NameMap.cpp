/*
 * Keeps the names and their values in one vector of entries, addressed by numbers from 1 so that 0
 * can end a chain. An entry is either on the free list, linked through nNext alone, or in the
 * doubly linked chain of its bucket. Adding takes the head of the free list and growing refills
 * it; taking an entry out gives it back. Nothing here locks, and a reference to an entry holds
 * only until the pool grows.
 */
#include "vm/native/context/NameMap.h"

#include <new>

#include "common/text/NameHash.h"
#include "common/text/WideText.h"
#include "vm/startup/dump/PrimeHashTable.h"

namespace {

// The smallest bucket count a name map starts with.
constexpr uint32_t kMinimumBuckets = 14;

uint32_t nFirstPrimeFrom(uint32_t nMinimum) noexcept {
  for (uint32_t nPrime : kHashPrimes)
    if (nPrime >= nMinimum) return nPrime;
  return kHashPrimes[kHashPrimeCount - 1];
}

bool bSameName(const std::u16string& a, const char16_t* b) noexcept {
  return nWideCompareNoCase(a.c_str(), b ? b : u"") == 0;
}

}  // namespace

CNameMap::CNameMap() noexcept {
  try {
    const uint32_t nBuckets = nFirstPrimeFrom(kMinimumBuckets);
    m_buckets.assign(nBuckets, 0);
    m_entries.reserve(nBuckets / 2);
  } catch (const std::bad_alloc&) {
    m_buckets.clear();  // a map without buckets refuses every name
    return;
  }
  bGrowPool();
}

uint32_t CNameMap::nBucketOf(const char16_t* pszName) const noexcept {
  // The folded hash ignores case (and accents), so names equal without
  // regard to case share a bucket.
  return nHashFoldedName(pszName ? pszName : u"", -1) % nBucketCount();
}

// Doubles the pool, or gives an empty one half as many entries as there are buckets: with 17
// buckets 8 entries, then 16, then 32. The bucket count stays the same.
bool CNameMap::bGrowPool() noexcept {
  const uint32_t nOld = nPoolSize();
  const uint32_t nAdded = nOld ? nOld : nBucketCount() / 2;
  try {
    m_entries.resize(nOld + nAdded);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (uint32_t n = nOld + 1; n <= nOld + nAdded; ++n) At(n).nNext = n < nOld + nAdded ? n + 1 : m_nFirstFree;
  m_nFirstFree = nOld + 1;
  return true;
}

void CNameMap::Link(uint32_t nNumber) noexcept {
  SEntry& entry = At(nNumber);
  uint32_t& nHead = m_buckets[nBucketOf(entry.name.c_str())];
  entry.nPrevious = 0;
  entry.nNext = nHead;
  if (nHead) At(nHead).nPrevious = nNumber;
  nHead = nNumber;
}

// Has to run while the entry still holds its name, since the head of its chain is found by hashing
// it.
void CNameMap::Unlink(uint32_t nNumber) noexcept {
  SEntry& entry = At(nNumber);
  if (entry.nPrevious)
    At(entry.nPrevious).nNext = entry.nNext;
  else
    m_buckets[nBucketOf(entry.name.c_str())] = entry.nNext;
  if (entry.nNext) At(entry.nNext).nPrevious = entry.nPrevious;
}

bool CNameMap::bAdd(const char16_t* pszName, const SNameValue& value, uint32_t* pnBucket) noexcept {
  if (m_buckets.empty() || (m_nFirstFree == 0 && !bGrowPool())) return false;
  const uint32_t nNumber = m_nFirstFree;
  SEntry& entry = At(nNumber);
  // The name is copied before the entry leaves the free list, so a failed allocation leaves list
  // and count as they were.
  try {
    entry.name = pszName ? pszName : u"";
  } catch (const std::bad_alloc&) {
    return false;
  }
  m_nFirstFree = entry.nNext;
  entry.value = value;
  entry.bFilled = true;
  Link(nNumber);
  ++m_nCount;
  if (pnBucket) *pnBucket = nBucketOf(entry.name.c_str());
  return true;
}

bool CNameMap::bTakeNext(uint32_t* pnPosition, SNameValue* pOut) noexcept {
  for (uint32_t n = *pnPosition + 1; n <= nPoolSize(); ++n) {
    SEntry& entry = At(n);
    if (!entry.bFilled) continue;
    *pOut = entry.value;
    Unlink(n);
    entry.bFilled = false;
    entry.name.clear();
    entry.nPrevious = 0;
    entry.nNext = m_nFirstFree;
    m_nFirstFree = n;
    --m_nCount;
    *pnPosition = n;
    return true;
  }
  *pnPosition = nPoolSize();
  return false;
}

// Going on from a position follows that entry's nNext, so the entry must not have been taken out
// in between: its nNext would then lead into the free list.
bool CNameMap::bFindNext(uint32_t* pnPosition, const char16_t* pszName, SNameValue* pOut) const noexcept {
  if (m_buckets.empty()) return false;
  uint32_t n = *pnPosition == kStart ? m_buckets[nBucketOf(pszName)] : At(*pnPosition).nNext;
  for (; n != 0; n = At(n).nNext) {
    if (!bSameName(At(n).name, pszName)) continue;
    *pOut = At(n).value;
    *pnPosition = n;
    return true;
  }
  return false;
}

// The old links need no undoing, because Link overwrites both. Free entries are skipped, as their
// nNext carries the free list.
void CNameMap::Rehash() noexcept {
  std::fill(m_buckets.begin(), m_buckets.end(), 0u);
  for (uint32_t n = 1; n <= nPoolSize(); ++n)
    if (At(n).bFilled) Link(n);
}

bool CNameMap::bEntryAt(uint32_t i, const char16_t** ppszName, SNameValue* pOut) const noexcept {
  if (i >= nPoolSize() || !m_entries[i].bFilled) return false;
  *ppszName = m_entries[i].name.c_str();
  *pOut = m_entries[i].value;
  return true;
}

bool HashMapEntryIterator::bNext(const char16_t** ppszName, SNameValue* pOut) noexcept {
  while (m_nIndex < m_map.nPoolSize())
    if (m_map.bEntryAt(m_nIndex++, ppszName, pOut)) return true;
  return false;
}
