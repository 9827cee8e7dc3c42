#pragma once
// Chained hash map of word pairs {key, value}; each bucket is a CLinkedList.
// The derived class gives the hash of a key and the equality of two keys.
// A map given a growth factor grows to a larger prime bucket count when its
// entries reach that many per bucket; one given a shrink factor shrinks after
// a removal leaves fewer than that many per bucket.
#include <cstdint>

class CLinkedList;

class CHashMap {
public:
  // The smallest bucket count a shrinking map goes down to.
  static constexpr uint32_t kMinimumShrunkBuckets = 43;

  explicit CHashMap(uint32_t bucketCount, uint32_t growthFactor = 0, uint32_t shrinkFactor = 0);
  CHashMap(const CHashMap&) = delete;
  CHashMap& operator=(const CHashMap&) = delete;
  virtual ~CHashMap();  // 0
  virtual uint32_t nHash(uintptr_t key) = 0;  // 1
  virtual bool bEqual(uintptr_t key1, uintptr_t key2) = 0;  // 2

  bool bAllocBuckets();
  // Grows first when the map has a growth factor, then adds the pair (no
  // duplicate test); false when memory runs out.
  bool bAdd(uintptr_t key, uintptr_t value);
  // Finds the first pair of the key; moves the bucket's current position.
  bool bFind(uintptr_t key, uintptr_t* value);
  // Finds by a 32-bit key and leaves every bucket's position alone.
  bool bFindInt(uint32_t key, uintptr_t* value);
  // Removes the first pair of the key (false when absent), then shrinks when
  // the map has a shrink factor.
  bool bRemove(uintptr_t key);
  // Frees every pair; the buckets stay.
  void RemoveAll();
  // Re-hashes every pair into a new bucket array of the given count; the same
  // count does nothing. False, leaving the map without buckets or pairs, when
  // the new array cannot be allocated.
  bool bResize(uint32_t bucketCount);
  // Draining walk: takes the head pair of the first non-empty bucket at or
  // after *cursor and removes it; false (value 0) when none is left.
  bool bNext(uint32_t* cursor, uintptr_t* value, uintptr_t* key);
  // The first value `accept` takes, every pair left in place; 0 when none.
  uintptr_t nFindValue(bool (*accept)(uintptr_t value, void* context), void* context);
  void DeleteBuckets();
  uint32_t nCount() const { return m_count; }
  uint32_t nBucketCount() const { return m_bucketCount; }

  // The bucket count a map of the given count grows or shrinks to.
  static uint32_t nGrownBucketCount(uint32_t bucketCount);
  static uint32_t nShrunkBucketCount(uint32_t bucketCount);

private:
  CLinkedList* pAllocate(uint32_t bucketCount);
  void FreeBuckets(CLinkedList* buckets, uint32_t bucketCount);
  uint32_t nBucketOf(uintptr_t key) { return nHash(key) % m_bucketCount; }

  uint32_t m_bucketCount;
  uint32_t m_growthFactor;
  uint32_t m_shrinkFactor;
  CLinkedList* m_buckets = nullptr;
  uint32_t m_count = 0;
};
