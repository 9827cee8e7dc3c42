#include "common/containers/HashTable.h"

#include <cstdlib>
#include <cstring>

const uint32_t kHashPrimes[kHashPrimeCount] = {
    17u,        53u,        97u,        193u,       389u,       769u,       1543u,      3079u,
    6151u,      12289u,     24593u,     49157u,     98317u,     196613u,    393241u,    786433u,
    1572869u,   3145739u,   6291469u,   12582917u,  25165843u,  50331653u,  100663319u, 201326611u,
    402653189u, 805306457u, 1610612741u, 3221225473u, 4294967291u};

CHashTable::CHashTable(uint32_t minimum, HashTableCompare compare, HashTableHash hash)
    : m_compare(compare), m_hash(hash) {
  bInit(minimum, false);
}

CHashTable::~CHashTable() {
  free(m_entries);
  free(m_buckets);
}

void CHashTable::SetCompare(HashTableCompare compare) { m_compare = compare; }
void CHashTable::SetHash(HashTableHash hash) { m_hash = hash; }
HashTableCompare CHashTable::GetCompare() { return m_compare; }
HashTableHash CHashTable::GetHash() { return m_hash; }
uint32_t CHashTable::nCount() { return m_count; }

bool CHashTable::bInit(uint32_t minimum, bool reset) {
  if (reset) {
    free(m_entries);
    free(m_buckets);
    m_entries = nullptr;
    m_buckets = nullptr;
    m_capacity = m_bucketCount = m_count = 0;
    m_freeHead = 0;
    m_sizeIndex = 0;
  }
  uint32_t index = m_sizeIndex;
  while (index + 1 < kHashPrimeCount && kHashPrimes[index] / 2 < minimum) ++index;
  uint32_t capacity = kHashPrimes[index] / 2;
  Entry* entries;
  int32_t* buckets;
  if (!bNewHashBlocks(capacity, kHashPrimes[index], &entries, &buckets)) return false;
  free(m_entries);
  free(m_buckets);
  m_entries = entries;
  m_buckets = buckets;
  m_sizeIndex = index;
  m_capacity = capacity;
  m_bucketCount = kHashPrimes[index];
  m_count = 0;
  m_freeHead = 0;
  ChainFree(0);
  return true;
}

// Chains the entries from (0-based) position `from` up to the capacity in
// front of the free list, in index order.
void CHashTable::ChainFree(uint32_t from) {
  for (uint32_t i = m_capacity; i > from; --i) {
    Entry& entry = m_entries[i - 1];
    entry.previous = -1;
    entry.next = m_freeHead;
    m_freeHead = int32_t(i);
  }
}

int32_t CHashTable::nFindIndex(uintptr_t key) const {
  if (!m_count) return 0;
  for (int32_t index = m_buckets[m_hash(key) % m_bucketCount]; index; index = m_entries[index - 1].next)
    if (m_compare(m_entries[index - 1].key, key) == 0) return index;
  return 0;
}

void CHashTable::Unlink(int32_t index) {
  Entry& entry = m_entries[index - 1];
  if (entry.previous) m_entries[entry.previous - 1].next = entry.next;
  else m_buckets[m_hash(entry.key) % m_bucketCount] = entry.next;
  if (entry.next) m_entries[entry.next - 1].previous = entry.previous;
}

void CHashTable::Free(int32_t index) {
  Entry& entry = m_entries[index - 1];
  entry.previous = -1;
  entry.next = m_freeHead;
  m_freeHead = index;
  --m_count;
}

bool CHashTable::bAdd(uintptr_t key, uintptr_t value) {
  if (!m_freeHead && !bGrow()) return false;
  int32_t index = m_freeHead;
  Entry& entry = m_entries[index - 1];
  m_freeHead = entry.next;
  entry.key = key;
  entry.value = value;
  int32_t& head = m_buckets[m_hash(key) % m_bucketCount];
  entry.previous = 0;
  entry.next = head;
  if (head) m_entries[head - 1].previous = index;
  head = index;
  ++m_count;
  return true;
}

bool CHashTable::bFind(uintptr_t key, uintptr_t* value, uintptr_t* storedKey) {
  int32_t index = nFindIndex(key);
  if (!index) return false;
  if (value) *value = m_entries[index - 1].value;
  if (storedKey) *storedKey = m_entries[index - 1].key;
  return true;
}

uintptr_t* CHashTable::pLookup(uintptr_t key) {
  int32_t index = nFindIndex(key);
  return index ? &m_entries[index - 1].value : nullptr;
}

bool CHashTable::bRemove(uintptr_t key, uintptr_t* value, uintptr_t* storedKey) {
  int32_t index = nFindIndex(key);
  if (!index) return false;
  if (value) *value = m_entries[index - 1].value;
  if (storedKey) *storedKey = m_entries[index - 1].key;
  Unlink(index);
  Free(index);
  if (m_iterationDepth == 0 && m_sizeIndex > 0 && m_count < kHashPrimes[m_sizeIndex - 1] / 4) bShrink();
  return true;
}

bool CHashTable::bNext(uint32_t* cursor, bool remove, uintptr_t* value, uintptr_t* key) {
  if (*cursor == 0) ++m_iterationDepth;
  for (uint32_t i = *cursor; i < m_capacity; ++i) {
    Entry& entry = m_entries[i];
    if (entry.previous == -1) continue;
    if (value) *value = entry.value;
    if (key) *key = entry.key;
    if (remove) {
      Unlink(int32_t(i + 1));
      Free(int32_t(i + 1));
    }
    *cursor = i + 1;
    return true;
  }
  *cursor = m_capacity;
  EndIteration();
  return false;
}

void CHashTable::EndIteration() {
  if (m_iterationDepth > 0) --m_iterationDepth;
}

bool CHashTable::bGrow() {
  if (m_sizeIndex + 1 >= kHashPrimeCount) return false;
  uint32_t prime = kHashPrimes[m_sizeIndex + 1], capacity = prime / 2;
  if (!bGrowHashBlocks(&m_entries, &m_buckets, capacity, prime)) return false;
  uint32_t oldCapacity = m_capacity;
  m_capacity = capacity;
  m_bucketCount = prime;
  ++m_sizeIndex;
  ChainFree(oldCapacity);
  Rehash();
  return true;
}

bool CHashTable::bShrink() {
  if (m_sizeIndex == 0) return false;
  uint32_t index = m_sizeIndex - 1;
  while (index > 0 && m_count < kHashPrimes[index - 1] / 2) --index;
  uint32_t prime = kHashPrimes[index];
  if (!bCompact(prime / 2)) return false;
  // Shrinking blocks keep their old (larger) block when realloc refuses.
  if (Entry* entries = pResizedHashBlock(m_entries, m_capacity)) m_entries = entries;
  if (int32_t* buckets = pResizedHashBlock(m_buckets, prime)) m_buckets = buckets;
  m_bucketCount = prime;
  m_sizeIndex = index;
  Rehash();
  return true;
}

bool CHashTable::bCompact(uint32_t capacity) {
  if (capacity > m_capacity || m_count > capacity) return false;
  // Move the used entries beyond the new capacity into free entries below it.
  uint32_t low = 0;
  for (uint32_t high = capacity; high < m_capacity; ++high) {
    if (m_entries[high].previous == -1) continue;
    while (m_entries[low].previous != -1) ++low;
    m_entries[low++] = m_entries[high];
  }
  m_capacity = capacity;
  m_freeHead = 0;
  for (uint32_t i = capacity; i > 0; --i)
    if (m_entries[i - 1].previous == -1) {
      m_entries[i - 1].next = m_freeHead;
      m_freeHead = int32_t(i);
    }
  return true;  // chains are rebuilt by Rehash
}

void CHashTable::Rehash() {
  memset(m_buckets, 0, size_t(m_bucketCount) * sizeof(int32_t));
  for (uint32_t i = 0; i < m_capacity; ++i) {
    Entry& entry = m_entries[i];
    if (entry.previous == -1) continue;
    int32_t& head = m_buckets[m_hash(entry.key) % m_bucketCount];
    entry.previous = 0;
    entry.next = head;
    if (head) m_entries[head - 1].previous = int32_t(i + 1);
    head = int32_t(i + 1);
  }
}

void CHashTable::Clear(uint32_t minimum) {
  if (m_count) bInit(minimum ? minimum : 7, true);
}

bool CHashTable::bSetValueAt(uint32_t index, uintptr_t value, uintptr_t* old) {
  if (index < 1 || index > m_capacity) return false;
  if (old) *old = m_entries[index - 1].value;
  m_entries[index - 1].value = value;
  return true;
}

bool CHashTable::bSetKeyAt(uint32_t index, uintptr_t key, uintptr_t* old) {
  if (index < 1 || index > m_capacity) return false;
  if (old) *old = m_entries[index - 1].key;
  m_entries[index - 1].key = key;
  return true;
}
