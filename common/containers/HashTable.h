#pragma once
// Open hash table of word pairs {key, value} with prime bucket counts, an
// entry free list, growth and shrinking. Entry indexes are 1-based.
#include <cstdint>
#include <cstdlib>

// Equality answers 0 when the keys are equal.
using HashTableCompare = int32_t (*)(uintptr_t key1, uintptr_t key2);
using HashTableHash = uint32_t (*)(uintptr_t key);

// The bucket counts of the hash tables; entry capacity = prime / 2.
constexpr uint32_t kHashPrimeCount = 29;
extern const uint32_t kHashPrimes[kHashPrimeCount];

// A malloc'd block resized to count items; null, the block kept, when the
// size does not fit in memory or memory runs out.
template <class T>
T* pResizedHashBlock(T* block, uint64_t count) {
  if (count * sizeof(T) > SIZE_MAX) return nullptr;
  return static_cast<T*>(realloc(block, size_t(count * sizeof(T))));
}

// New blocks of capacity entries and of bucketCount zeroed chain heads;
// false, nothing kept, when memory runs out.
template <class Entry>
bool bNewHashBlocks(uint32_t capacity, uint32_t bucketCount, Entry** entries, int32_t** buckets) {
  *entries = pResizedHashBlock<Entry>(nullptr, capacity);
  *buckets = *entries ? static_cast<int32_t*>(calloc(bucketCount, sizeof(int32_t))) : nullptr;
  if (*buckets) return true;
  free(*entries);
  return false;
}

// Grows the entry block to capacity and the bucket block to bucketCount;
// false when either cannot grow (a grown entry block is then kept unused).
template <class Entry>
bool bGrowHashBlocks(Entry** entries, int32_t** buckets, uint32_t capacity, uint32_t bucketCount) {
  Entry* grownEntries = pResizedHashBlock(*entries, capacity);
  if (!grownEntries) return false;
  *entries = grownEntries;
  int32_t* grownBuckets = pResizedHashBlock(*buckets, bucketCount);
  if (!grownBuckets) return false;
  *buckets = grownBuckets;
  return true;
}

class CHashTable {
public:
  CHashTable(uint32_t minimum, HashTableCompare compare, HashTableHash hash);
  CHashTable(const CHashTable&) = delete;
  CHashTable& operator=(const CHashTable&) = delete;

  virtual ~CHashTable();                                   // 0
  virtual void SetCompare(HashTableCompare compare);       // 1
  virtual void SetHash(HashTableHash hash);                // 2
  virtual uint32_t nCount();                               // 3
  virtual bool bAdd(uintptr_t key, uintptr_t value);       // 4 (no duplicate test)
  virtual bool bRemove(uintptr_t key, uintptr_t* value, uintptr_t* storedKey);  // 5
  virtual bool bFind(uintptr_t key, uintptr_t* value, uintptr_t* storedKey);    // 6
  // 7: *cursor = 0 starts a walk; with remove the entry is taken out (the
  // table never shrinks during a walk).
  virtual bool bNext(uint32_t* cursor, bool remove, uintptr_t* value, uintptr_t* key);
  virtual void EndIteration();                             // 8: a walk left before its end
  virtual uintptr_t* pLookup(uintptr_t key);               // 9
  virtual bool bGrow();                                    // 10
  virtual bool bShrink();                                  // 11
  virtual void Rehash();                                   // 12
  virtual bool bCompact(uint32_t capacity);                // 13
  virtual HashTableCompare GetCompare();                   // 14
  virtual HashTableHash GetHash();                         // 15
  virtual void Clear(uint32_t minimum);                    // 16
  virtual bool bSetValueAt(uint32_t index, uintptr_t value, uintptr_t* old);  // 17
  virtual bool bSetKeyAt(uint32_t index, uintptr_t key, uintptr_t* old);      // 18

  bool bInit(uint32_t minimum, bool reset);
  uint32_t nBucketCount() const { return m_bucketCount; }
  uint32_t nCapacity() const { return m_capacity; }

private:
  struct Entry {
    uintptr_t key;
    uintptr_t value;
    int32_t previous;  // 1-based; 0 first in its bucket; -1 free
    int32_t next;      // 1-based; 0 end of chain or free list
  };
  static_assert(sizeof(uintptr_t) != 4 || sizeof(Entry) == 16);

  int32_t nFindIndex(uintptr_t key) const;
  void Unlink(int32_t index);
  void Free(int32_t index);
  bool bResize(uint32_t sizeIndex);
  void ChainFree(uint32_t from);

  Entry* m_entries = nullptr;
  uint32_t m_capacity = 0;
  int32_t m_freeHead = 0;
  int32_t* m_buckets = nullptr;
  uint32_t m_bucketCount = 0;
  uint32_t m_count = 0;
  int32_t m_iterationDepth = 0;
  HashTableCompare m_compare;
  HashTableHash m_hash;
  uint32_t m_sizeIndex = 0;
};
