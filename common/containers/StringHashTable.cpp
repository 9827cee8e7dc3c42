/*
 * Stores entries in one block and chains them by 1-based index, so that 0 can end a chain or the
 * free list. An insertion takes the first free entry, growing the table when there is none, and
 * puts it at the head of its bucket's chain. Lookups hash the key to a bucket and walk that chain.
 * Growth changes the bucket count, so all used entries are then linked anew.
 */
#include "common/containers/StringHashTable.h"

#include <cstdlib>
#include <cstring>

#include "common/containers/HashTable.h"
#include "common/text/NameHash.h"
#include "common/text/TextCompare.h"
#include "common/text/WideText.h"

CStringHashTable::CStringHashTable(Policy policy) : m_policy(policy) { bInit(false); }

CStringHashTable::~CStringHashTable() {
  free(m_entries);
  free(m_buckets);
}

// Without reset a table that has grown is emptied but keeps its size, as m_sizeIndex stays. With
// reset the size starts over.
bool CStringHashTable::bInit(bool reset) {
  if (reset) {
    free(m_entries);
    free(m_buckets);
    m_entries = nullptr;
    m_buckets = nullptr;
    m_capacity = m_bucketCount = m_count = 0;
    m_freeHead = 0;
    m_sizeIndex = 0;
  }
  while (m_sizeIndex + 1 < kHashPrimeCount && (kHashPrimes[m_sizeIndex] & ~1u) < 14) ++m_sizeIndex;
  // Half as many entries as buckets: a prime of 17 gives 8 entries.
  uint32_t prime = kHashPrimes[m_sizeIndex], capacity = prime / 2;
  Entry* entries;
  int32_t* buckets;
  // The new blocks are obtained before the old ones are freed, so without reset a failure leaves
  // the table as it was.
  if (!bNewHashBlocks(capacity, prime, &entries, &buckets)) return false;
  free(m_entries);
  free(m_buckets);
  m_entries = entries;
  m_buckets = buckets;
  m_capacity = capacity;
  m_bucketCount = prime;
  m_count = 0;
  for (uint32_t i = 0; i < capacity; ++i) m_entries[i] = {-1, i + 1 < capacity ? int32_t(i + 2) : 0, nullptr, 0};
  m_freeHead = 1;
  return true;
}

uint32_t CStringHashTable::nHashKey(const char16_t* key) const {
  // A null key must be replaced by the same text here and in bKeysEqual, or lookups would search
  // the wrong bucket.
  if (!key) key = u"";
  return m_policy == kFoldedKeys ? nHashForNameComparison(key, -1) : nHashDjb2(key, -1);
}

bool CStringHashTable::bKeysEqual(const char16_t* a, const char16_t* b) const {
  if (!a) a = u"";
  if (!b) b = u"";
  return m_policy == kFoldedKeys ? nCompareText(a, b, 3) == 0 : nWideCompare(a, b) == 0;
}

void CStringHashTable::Link(int32_t index, uint32_t hash) {
  Entry& entry = m_entries[index - 1];
  int32_t& head = m_buckets[hash % m_bucketCount];
  // Storing 0 also marks the entry as used, since free entries hold -1.
  entry.link = 0;
  entry.next = head;
  if (head) m_entries[head - 1].link = index;
  head = index;
}

bool CStringHashTable::bInsert(const char16_t* key, uintptr_t value) {
  if (!m_freeHead && !bGrow()) return false;
  int32_t index = m_freeHead;
  // Taken after bGrow, which may replace the entry block.
  Entry& entry = m_entries[index - 1];
  m_freeHead = entry.next;
  // The pointer itself is stored, so the caller must keep the text alive and unchanged: bFind
  // compares it and Rehash hashes it again.
  entry.key = key;
  entry.value = value;
  Link(index, nHashKey(key));
  ++m_count;
  return true;
}

bool CStringHashTable::bFind(const char16_t* key, uintptr_t* value, const char16_t** storedKey) const {
  // Also keeps the modulo below from dividing by zero when the table has no buckets.
  if (!m_count) return false;
  for (int32_t index = m_buckets[nHashKey(key) % m_bucketCount]; index; index = m_entries[index - 1].next) {
    const Entry& entry = m_entries[index - 1];
    if (!bKeysEqual(entry.key, key)) continue;
    if (value) *value = entry.value;
    if (storedKey) *storedKey = entry.key;
    return true;
  }
  return false;
}

bool CStringHashTable::bNext(uint32_t* cursor, uintptr_t* value) {
  if (*cursor == 0) ++m_iterations;
  for (uint32_t i = *cursor; i < m_capacity; ++i) {
    if (m_entries[i].link == -1) continue;
    if (value) *value = m_entries[i].value;
    *cursor = i + 1;
    return true;
  }
  *cursor = m_capacity;
  if (m_iterations > 0) --m_iterations;
  return false;
}

bool CStringHashTable::bGrow() {
  if (m_sizeIndex + 1 >= kHashPrimeCount) return false;
  uint32_t prime = kHashPrimes[m_sizeIndex + 1], capacity = prime / 2;
  if (!bGrowHashBlocks(&m_entries, &m_buckets, capacity, prime)) return false;
  // Chains the added entries in index order. Growing from 8 to 18 entries, index 9 leads to 10 and
  // so on, 18 ends the list, and m_freeHead becomes 9.
  for (uint32_t i = m_capacity; i < capacity; ++i)
    m_entries[i] = {-1, i + 1 < capacity ? int32_t(i + 2) : m_freeHead, nullptr, 0};
  if (capacity > m_capacity) m_freeHead = int32_t(m_capacity + 1);
  m_capacity = capacity;
  m_bucketCount = prime;
  ++m_sizeIndex;
  // Needs the new m_capacity and m_bucketCount, so it comes last.
  Rehash();
  return true;
}

void CStringHashTable::Rehash() {
  memset(m_buckets, 0, size_t(m_bucketCount) * sizeof(int32_t));
  // Going up through the indexes puts later entries nearer the head, so among equal keys bFind
  // still meets the newest first.
  for (uint32_t i = 0; i < m_capacity; ++i)
    if (m_entries[i].link != -1) Link(int32_t(i + 1), nHashKey(m_entries[i].key));
}
