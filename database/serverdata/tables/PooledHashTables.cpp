/*
 * Implements a hash map whose entries live in one vector and refer to each other by 1-based index,
 * 0 ending a chain. An entry is either in a bucket's doubly linked chain or in the free chain, and
 * a previous link of -1 marks it free. Adding takes a free entry and may grow the pool; removing
 * unlinks, then frees, then may shrink it. Growth keeps indices but shrinking changes them, so it
 * is held back while a walk is counted.
 */
#include "database/serverdata/tables/PooledHashTables.h"

#include <stdexcept>

template <class Entry>
void CPooledEntries<Entry>::Allocate() {
  Resize(m_sizeClass);
}

template <class Entry>
void CPooledEntries<Entry>::Resize(uint32_t sizeClass) {
  if (sizeClass >= kHashPrimeCount) throw std::length_error("hash table full");
  const uint32_t prime = kHashPrimes[sizeClass];
  const uint32_t capacity = prime / 2;
  const uint32_t old = nCapacity();
  m_entries.resize(capacity);
  m_buckets.assign(prime, 0);
  m_sizeClass = sizeClass;
  // The entries past the used ones are chained free in index order.
  for (uint32_t i = old; i < capacity; ++i) {
    // New elements start with a previous link of 0, which would read as live, so they must be
    // marked free before Rehash.
    m_entries[i].previous = -1;
    // Links are 1-based, so the slot after position i has index i + 2; position 0 links to index
    // 2.
    m_entries[i].next = i + 1 < capacity ? int32_t(i + 2) : 0;
  }
  if (old < capacity) {
    if (m_freeHead == 0) m_freeHead = int32_t(old + 1);
  }
  // The bucket count has changed, so all live entries are filed anew. During construction none are
  // live, so the pure virtual nHashOf is not called.
  Rehash();
}

template <class Entry>
void CPooledEntries<Entry>::Rehash() noexcept {
  std::fill(m_buckets.begin(), m_buckets.end(), 0);
  for (uint32_t i = 0; i < nCapacity(); ++i) {
    Entry& entry = m_entries[i];
    if (entry.previous == -1) continue;
    int32_t& head = m_buckets[nHashOf(entry) % m_buckets.size()];
    entry.previous = 0;
    entry.next = head;
    if (head) At(head).previous = int32_t(i + 1);
    head = int32_t(i + 1);
  }
}

template <class Entry>
int32_t CPooledEntries<Entry>::nTakeFree(uint32_t hash) {
  // Growing happens only with an empty free chain, so the head then becomes the first new entry.
  if (m_freeHead == 0) Resize(m_sizeClass + 1);
  const int32_t index = m_freeHead;
  Entry& entry = At(index);
  m_freeHead = entry.next;
  int32_t& head = m_buckets[hash % m_buckets.size()];
  entry.previous = 0;
  entry.next = head;
  if (head) At(head).previous = index;
  head = index;
  ++m_count;
  return index;
}

// The hash must be the one the entry was filed under, because removing a chain's first entry
// rewrites that bucket's head.
template <class Entry>
void CPooledEntries<Entry>::Unlink(int32_t index, uint32_t hash) noexcept {
  Entry& entry = At(index);
  if (entry.next) At(entry.next).previous = entry.previous;
  if (entry.previous) At(entry.previous).next = entry.next;
  else m_buckets[hash % m_buckets.size()] = entry.next;
}

// Call it after Unlink: it overwrites both links, which Unlink still needs.
template <class Entry>
void CPooledEntries<Entry>::Free(int32_t index) noexcept {
  Entry& entry = At(index);
  entry.previous = -1;
  entry.next = m_freeHead;
  m_freeHead = index;
  --m_count;
}

// Visits the pool in index order rather than along chains, so removing the entry just returned
// does not disturb the walk. A walk has to run until false; until then its count keeps the table
// from shrinking.
template <class Entry>
bool CPooledEntries<Entry>::bNextIndex(uint32_t* cursor, int32_t* index) noexcept {
  if (*cursor == 0) ++m_walks;
  for (uint32_t i = *cursor; i < nCapacity(); ++i) {
    if (m_entries[i].previous == -1) continue;
    *index = int32_t(i + 1);
    *cursor = i + 1;
    return true;
  }
  *cursor = nCapacity();
  if (m_walks) --m_walks;
  return false;
}

// A table left with fewer entries than a quarter of the class below moves
// down: the live entries to the front, the arrays shrunk, all rehashed.
template <class Entry>
void CPooledEntries<Entry>::ShrinkIfSparse() {
  // If the class below had 101 buckets, the move would start at 24 entries, well under its
  // capacity of 50, so the next additions do not force growth again.
  if (m_walks || m_sizeClass == 0 || m_count >= kHashPrimes[m_sizeClass - 1] / 4) return;
  uint32_t target = m_sizeClass - 1;
  while (target > 0 && m_count < kHashPrimes[target - 1] / 2) --target;
  std::vector<Entry> live;
  live.reserve(m_count);
  for (Entry& entry : m_entries)
    if (entry.previous != -1) live.push_back(std::move(entry));
  const uint32_t capacity = kHashPrimes[target] / 2;
  m_entries = std::move(live);
  m_entries.resize(capacity);
  for (uint32_t i = m_count; i < capacity; ++i) {
    m_entries[i].previous = -1;
    m_entries[i].next = i + 1 < capacity ? int32_t(i + 2) : 0;
  }
  m_freeHead = m_count < capacity ? int32_t(m_count + 1) : 0;
  m_buckets.assign(kHashPrimes[target], 0);
  m_sizeClass = target;
  Rehash();
}

template class CPooledEntries<STripleKeyEntry>;
template class CPooledEntries<SArrayEntry>;

// The third key is left out of the hash so that wildcard matches share a bucket: (7, 9, 4) and (7,
// 9, 2) both hash to 14 and match each other. The first match in the chain wins.
int32_t CTripleKeyTable::nFindIndex(uint32_t a, uint32_t b, uint32_t c) const noexcept {
  if (m_count == 0) return 0;
  for (int32_t index = nHead(a ^ b); index; index = At(index).next) {
    const STripleKeyEntry& entry = At(index);
    if (entry.keys[0] == a && entry.keys[1] == b &&
        (entry.keys[2] == c || c == kAnyThirdKey || entry.keys[2] == kAnyThirdKey))
      return index;
  }
  return 0;
}

// Does not look for an existing key, so equal keys can coexist; a removal takes out one of them.
void CTripleKeyTable::Add(uint32_t a, uint32_t b, uint32_t c, uintptr_t value) {
  const int32_t index = nTakeFree(a ^ b);
  STripleKeyEntry& entry = At(index);
  entry.keys[0] = a;
  entry.keys[1] = b;
  entry.keys[2] = c;
  entry.value = value;
}

bool CTripleKeyTable::bFind(uint32_t a, uint32_t b, uint32_t c, uintptr_t* value) const {
  const int32_t index = nFindIndex(a, b, c);
  if (index && value) *value = At(index).value;
  return index != 0;
}

bool CTripleKeyTable::bRemove(uint32_t a, uint32_t b, uint32_t c, uintptr_t* value) {
  const int32_t index = nFindIndex(a, b, c);
  if (!index) return false;
  if (value) *value = At(index).value;
  Unlink(index, a ^ b);
  Free(index);
  // Comes last because shrinking moves entries and makes the index stale.
  ShrinkIfSparse();
  return true;
}

bool CTripleKeyTable::bNext(uint32_t* cursor, uint32_t keys[3], uintptr_t* value, bool remove) {
  int32_t index;
  if (!bNextIndex(cursor, &index)) return false;
  STripleKeyEntry& entry = At(index);
  for (int i = 0; i < 3; ++i) keys[i] = entry.keys[i];
  if (value) *value = entry.value;
  if (remove) {
    Unlink(index, nHashOf(entry));
    Free(index);
  }
  return true;
}

// The reference points into the pool; adding another new key can grow the pool and leave it
// dangling.
std::vector<uint32_t>& CArrayHashTable::FindOrAdd(uint32_t key) {
  for (int32_t index = m_count ? nHead(key) : 0; index; index = At(index).next)
    if (At(index).key == key) return At(index).elements;
  const int32_t index = nTakeFree(key);
  SArrayEntry& entry = At(index);
  entry.key = key;
  entry.elements.clear();
  return entry.elements;
}

bool CArrayHashTable::bNext(uint32_t* cursor, uint32_t* key, std::vector<uint32_t>** elements) {
  int32_t index;
  if (!bNextIndex(cursor, &index)) return false;
  *key = At(index).key;
  *elements = &At(index).elements;
  return true;
}
