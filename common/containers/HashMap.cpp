#include "common/containers/HashMap.h"

#include <new>

#include "common/containers/LinkedList.h"

namespace {
struct Pair {
  uintptr_t key;
  uintptr_t value;
};
}  // namespace

CHashMap::CHashMap(uint32_t bucketCount) : m_bucketCount(bucketCount ? bucketCount : 1) {}

CHashMap::~CHashMap() { DeleteBuckets(); }

bool CHashMap::bAllocBuckets() {
  if (m_buckets) return true;
  m_buckets = static_cast<CLinkedList*>(::operator new[](sizeof(CLinkedList) * m_bucketCount, std::nothrow));
  if (!m_buckets) return false;
  for (uint32_t i = 0; i < m_bucketCount; ++i) new (&m_buckets[i]) CLinkedList(sizeof(Pair));
  return true;
}

bool CHashMap::bAdd(uintptr_t key, uintptr_t value) {
  if (!bAllocBuckets()) return false;
  Pair pair{key, value};
  if (!m_buckets[nHash(key) % m_bucketCount].bInsert(&pair, true)) return false;
  ++m_count;
  return true;
}

bool CHashMap::bFind(uintptr_t key, uintptr_t* value) {
  if (!m_buckets) return false;
  CLinkedList& bucket = m_buckets[nHash(key) % m_bucketCount];
  for (auto* pair = static_cast<Pair*>(bucket.pSeek(0)); pair; pair = static_cast<Pair*>(bucket.pNext()))
    if (bEqual(pair->key, key)) {
      if (value) *value = pair->value;
      return true;
    }
  return false;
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

void CHashMap::DeleteBuckets() {
  if (!m_buckets) return;
  for (uint32_t i = 0; i < m_bucketCount; ++i) m_buckets[i].~CLinkedList();
  ::operator delete[](m_buckets);
  m_buckets = nullptr;
  m_count = 0;
}
