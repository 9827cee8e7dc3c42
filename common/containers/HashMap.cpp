#include "common/containers/HashMap.h"

#include <new>

#include "common/containers/LinkedList.h"

namespace {
struct Pair {
  uintptr_t key;
  uintptr_t value;
};

// Trial division by odd divisors; n is odd.
bool bIsOddPrime(uint32_t n) {
  if (n < 3) return false;
  for (uint32_t divisor = 3; divisor <= n / divisor; divisor += 2)
    if (n % divisor == 0) return false;
  return true;
}

uint32_t nOddPrimeFrom(uint32_t n) {
  if (n % 2 == 0) ++n;
  while (!bIsOddPrime(n)) n += 2;
  return n;
}
}  // namespace

CHashMap::CHashMap(uint32_t bucketCount, uint32_t growthFactor, uint32_t shrinkFactor)
    : m_bucketCount(bucketCount ? bucketCount : 1), m_growthFactor(growthFactor), m_shrinkFactor(shrinkFactor) {}

CHashMap::~CHashMap() { DeleteBuckets(); }

uint32_t CHashMap::nGrownBucketCount(uint32_t bucketCount) { return nOddPrimeFrom(bucketCount * 2); }

uint32_t CHashMap::nShrunkBucketCount(uint32_t bucketCount) {
  uint32_t half = bucketCount / 2;
  return half <= kMinimumShrunkBuckets ? kMinimumShrunkBuckets : nOddPrimeFrom(half);
}

CLinkedList* CHashMap::pAllocate(uint32_t bucketCount) {
  auto* buckets = static_cast<CLinkedList*>(::operator new[](sizeof(CLinkedList) * bucketCount, std::nothrow));
  if (buckets)
    for (uint32_t i = 0; i < bucketCount; ++i) new (&buckets[i]) CLinkedList(sizeof(Pair));
  return buckets;
}

void CHashMap::FreeBuckets(CLinkedList* buckets, uint32_t bucketCount) {
  for (uint32_t i = 0; i < bucketCount; ++i) buckets[i].~CLinkedList();
  ::operator delete[](buckets);
}

bool CHashMap::bAllocBuckets() {
  if (!m_buckets) m_buckets = pAllocate(m_bucketCount);
  return m_buckets != nullptr;
}

bool CHashMap::bAdd(uintptr_t key, uintptr_t value) {
  if (m_growthFactor && m_buckets && m_count >= m_bucketCount * m_growthFactor &&
      !bResize(nGrownBucketCount(m_bucketCount)))
    return false;
  if (!bAllocBuckets()) return false;
  Pair pair{key, value};
  if (!m_buckets[nBucketOf(key)].bInsert(&pair, true)) return false;
  ++m_count;
  return true;
}

bool CHashMap::bFind(uintptr_t key, uintptr_t* value) {
  if (!m_buckets) return false;
  CLinkedList& bucket = m_buckets[nBucketOf(key)];
  for (auto* pair = static_cast<Pair*>(bucket.pSeek(0)); pair; pair = static_cast<Pair*>(bucket.pNext()))
    if (bEqual(pair->key, key)) {
      if (value) *value = pair->value;
      return true;
    }
  return false;
}

bool CHashMap::bFindInt(uint32_t key, uintptr_t* value) {
  if (!m_buckets) return false;
  const CLinkedList& bucket = m_buckets[nBucketOf(key)];
  for (auto* pair = static_cast<const Pair*>(bucket.pHead()); pair;
       pair = static_cast<const Pair*>(bucket.pFollowing(pair)))
    if (bEqual(pair->key, key)) {
      if (value) *value = pair->value;
      return true;
    }
  return false;
}

bool CHashMap::bRemove(uintptr_t key) {
  if (!m_buckets) return false;
  CLinkedList& bucket = m_buckets[nBucketOf(key)];
  auto* pair = static_cast<Pair*>(bucket.pSeek(0));
  while (pair && !bEqual(pair->key, key)) pair = static_cast<Pair*>(bucket.pNext());
  if (!pair) return false;
  bucket.RemoveCurrent();
  --m_count;
  if (m_shrinkFactor && m_count < m_bucketCount * m_shrinkFactor) bResize(nShrunkBucketCount(m_bucketCount));
  return true;
}

void CHashMap::RemoveAll() {
  if (!m_buckets) return;
  for (uint32_t i = 0; i < m_bucketCount; ++i) m_buckets[i].RemoveAll();
  m_count = 0;
}

bool CHashMap::bResize(uint32_t bucketCount) {
  if (bucketCount == 0 || bucketCount == m_bucketCount) return true;
  CLinkedList* old = m_buckets;
  uint32_t oldCount = m_bucketCount;
  m_buckets = pAllocate(bucketCount);
  m_bucketCount = bucketCount;
  if (!m_buckets) {
    if (old) FreeBuckets(old, oldCount);
    m_count = 0;
    return false;
  }
  for (uint32_t i = 0; old && i < oldCount; ++i)
    for (auto* pair = static_cast<Pair*>(old[i].pSeek(0)); pair; pair = static_cast<Pair*>(old[i].pSeek(0))) {
      Pair moved = *pair;
      old[i].RemoveCurrent();
      if (!m_buckets[nBucketOf(moved.key)].bInsert(&moved, true)) --m_count;
    }
  if (old) FreeBuckets(old, oldCount);
  return true;
}

bool CHashMap::bNext(uint32_t* cursor, uintptr_t* value, uintptr_t* key) {
  if (value) *value = 0;
  if (!m_buckets) return false;
  for (; *cursor < m_bucketCount; ++*cursor) {
    CLinkedList& bucket = m_buckets[*cursor];
    auto* pair = static_cast<Pair*>(bucket.pSeek(0));
    if (!pair) continue;
    if (value) *value = pair->value;
    if (key) *key = pair->key;
    bucket.RemoveCurrent();
    --m_count;
    return true;
  }
  return false;
}

uintptr_t CHashMap::nFindValue(bool (*accept)(uintptr_t value, void* context), void* context) {
  for (uint32_t i = 0; m_buckets && i < m_bucketCount; ++i) {
    CLinkedList& bucket = m_buckets[i];
    if (bucket.nCount() == 0) continue;
    for (auto* pair = static_cast<Pair*>(bucket.pSeek(0)); pair; pair = static_cast<Pair*>(bucket.pNext()))
      if (accept(pair->value, context)) return pair->value;
  }
  return 0;
}

void CHashMap::DeleteBuckets() {
  if (!m_buckets) return;
  FreeBuckets(m_buckets, m_bucketCount);
  m_buckets = nullptr;
  m_count = 0;
}
