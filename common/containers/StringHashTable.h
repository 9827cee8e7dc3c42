#pragma once
// Hash table keyed by wide texts (keys are not owned) with the djb2 hash,
// growing through the primes of CHashTable; no removal. With folded keys
// the comparison ignores case and accents (comparison mode 3) and the hash
// follows that comparison, so keys it finds equal share a bucket.
#include <cstdint>

class CStringHashTable {
public:
  enum Policy { kPlainKeys, kFoldedKeys };
  explicit CStringHashTable(Policy policy);
  CStringHashTable(const CStringHashTable&) = delete;
  CStringHashTable& operator=(const CStringHashTable&) = delete;
  virtual ~CStringHashTable();  // 0
  virtual void Rehash();        // 1

  bool bInit(bool reset);
  bool bInsert(const char16_t* key, uintptr_t value);  // no duplicate test
  bool bFind(const char16_t* key, uintptr_t* value, const char16_t** storedKey) const;
  // *cursor is a 0-based entry index kept by the caller, 0 to start.
  bool bNext(uint32_t* cursor, uintptr_t* value);
  uint32_t nCount() const { return m_count; }
  uint32_t nBucketCount() const { return m_bucketCount; }
  uint32_t nCapacity() const { return m_capacity; }

private:
  struct Entry {
    int32_t link;  // -1 free; else previous in chain, 1-based, 0 first
    int32_t next;  // 1-based, 0 ends
    const char16_t* key;
    uintptr_t value;
  };
  static_assert(sizeof(uintptr_t) != 4 || sizeof(Entry) == 16);

  uint32_t nHashKey(const char16_t* key) const;
  bool bKeysEqual(const char16_t* a, const char16_t* b) const;
  bool bGrow();
  void Link(int32_t index, uint32_t hash);

  Policy m_policy;
  Entry* m_entries = nullptr;
  int32_t* m_buckets = nullptr;
  uint32_t m_capacity = 0;
  int32_t m_freeHead = 0;
  uint32_t m_bucketCount = 0;
  uint32_t m_count = 0;
  int32_t m_iterations = 0;
  uint32_t m_sizeIndex = 0;
};
