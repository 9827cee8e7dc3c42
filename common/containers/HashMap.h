#pragma once
// Chained hash map of word pairs {key, value}; each bucket is a CLinkedList.
// The derived class gives the hash of a key and the equality of two keys.
#include <cstdint>

class CLinkedList;

class CHashMap {
public:
  explicit CHashMap(uint32_t bucketCount);
  CHashMap(const CHashMap&) = delete;
  CHashMap& operator=(const CHashMap&) = delete;
  virtual ~CHashMap();  // 0
  virtual uint32_t nHash(uintptr_t key) = 0;  // 1
  virtual bool bEqual(uintptr_t key1, uintptr_t key2) = 0;  // 2

  bool bAllocBuckets();
  // Adds the pair (no duplicate test); false when memory runs out.
  bool bAdd(uintptr_t key, uintptr_t value);
  bool bFind(uintptr_t key, uintptr_t* value);
  // Draining walk: takes the head pair of the first non-empty bucket at or
  // after *cursor and removes it; false (value 0) when none is left.
  bool bNext(uint32_t* cursor, uintptr_t* value, uintptr_t* key);
  void DeleteBuckets();
  uint32_t nCount() const { return m_count; }
  uint32_t nBucketCount() const { return m_bucketCount; }

private:
  uint32_t m_bucketCount;
  CLinkedList* m_buckets = nullptr;
  uint32_t m_count = 0;
};
