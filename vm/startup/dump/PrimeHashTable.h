#pragma once
// Hash tables with chains kept inside one entry array: bucket counts come
// from a table of primes, the entry capacity is half the bucket count, and
// a full table grows to the next prime before an insertion. Entries are
// numbered from 1 (0 ends a chain or the free list); a free entry has
// previous -1. The tables of the dump and memory report writers and the
// machine's reported-warning set are made from it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

inline constexpr uint32_t kHashPrimes[] = {
    17,        53,        97,        193,       389,        769,        1543,       3079,       6151,       12289,
    24593,     49157,     98317,     196613,    393241,     786433,     1572869,    3145739,    6291469,    12582917,
    25165843,  50331653,  100663319, 201326611, 402653189,  805306457,  1610612741, 3221225473, 4294967291};
inline constexpr uint32_t kHashPrimeCount = sizeof kHashPrimes / sizeof kHashPrimes[0];

// Hasher: a type with static uint32_t nHash(const Key&) (bucket = hash
// modulo the bucket count, unsigned).
template <class Key, class Value, class Hasher>
class TPrimeHashTable {
 public:
  // Starts at the prime of that size index; a table that cannot be made
  // has no buckets and refuses every insertion.
  explicit TPrimeHashTable(uint32_t sizeIndex = 0) noexcept { bResize(sizeIndex); }

  uint32_t nBucketCount() const noexcept { return uint32_t(m_buckets.size()); }
  uint32_t nCapacity() const noexcept { return uint32_t(m_entries.size()); }
  uint32_t nCount() const noexcept { return m_count; }
  uint32_t nSizeIndex() const noexcept { return m_sizeIndex; }

  // Adds the key (no check for a duplicate) at the head of its bucket's
  // chain; false when the table could not grow. bucket: where it went.
  bool bAdd(const Key& key, const Value& value, uint32_t* bucket = nullptr) noexcept {
    if (m_firstFree == 0 && !bGrow()) return false;
    const uint32_t number = m_firstFree;
    SEntry& entry = At(number);
    m_firstFree = entry.next;
    entry.key = key;
    entry.value = value;
    Link(number);
    ++m_count;
    if (bucket) *bucket = nBucketOf(key);
    return true;
  }

  // The value kept for the key, null when absent.
  Value* pFind(const Key& key) noexcept {
    if (m_buckets.empty()) return nullptr;
    for (uint32_t number = m_buckets[nBucketOf(key)]; number != 0; number = At(number).next)
      if (At(number).key == key) return &At(number).value;
    return nullptr;
  }

  // For a table of flag words: the flags the key had (0 when new, then
  // added with the flag); the new flag is ORed in.
  Value nMarkFlags(const Key& key, Value flag) noexcept {
    if (Value* flags = pFind(key)) {
      const Value had = *flags;
      *flags |= flag;
      return had;
    }
    bAdd(key, flag);
    return 0;
  }

  // The next prime of the table; every entry in use is put back into its
  // new bucket. False (the table unchanged) when memory or primes run out.
  bool bGrow() noexcept { return m_sizeIndex + 1 < kHashPrimeCount && bResize(m_sizeIndex + 1); }

  // Empties the table, keeping its size.
  void Reset() noexcept {
    m_count = 0;
    LinkFree(0);
    std::fill(m_buckets.begin(), m_buckets.end(), 0u);
  }

 private:
  struct SEntry {
    int32_t previous;  // -1 when free
    uint32_t next;
    Key key;
    Value value;
  };

  SEntry& At(uint32_t number) noexcept { return m_entries[number - 1]; }
  uint32_t nBucketOf(const Key& key) const noexcept { return Hasher::nHash(key) % nBucketCount(); }

  bool bResize(uint32_t sizeIndex) noexcept {
    const uint32_t buckets = kHashPrimes[sizeIndex];
    try {
      m_entries.resize(buckets / 2);
      m_buckets.assign(buckets, 0);
    } catch (const std::bad_alloc&) {
      return false;
    }
    m_sizeIndex = sizeIndex;
    LinkFree(m_count);
    for (uint32_t number = 1; number <= m_count; ++number) Link(number);
    return true;
  }

  // Entries from index `used` on become the free list.
  void LinkFree(uint32_t used) noexcept {
    const uint32_t capacity = nCapacity();
    for (uint32_t i = used; i < capacity; ++i) {
      m_entries[i].previous = -1;
      m_entries[i].next = i + 1 < capacity ? i + 2 : 0;
    }
    m_firstFree = used < capacity ? used + 1 : 0;
  }

  // Puts an entry at the head of its bucket's chain.
  void Link(uint32_t number) noexcept {
    SEntry& entry = At(number);
    uint32_t& head = m_buckets[nBucketOf(entry.key)];
    entry.previous = 0;
    entry.next = head;
    if (head) At(head).previous = int32_t(number);
    head = number;
  }

  std::vector<SEntry> m_entries;
  std::vector<uint32_t> m_buckets;
  uint32_t m_firstFree = 0;
  uint32_t m_sizeIndex = 0;
  uint32_t m_count = 0;
};
