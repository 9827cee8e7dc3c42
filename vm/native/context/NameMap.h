#pragma once
// The name map of an execution context: names (compared and hashed without
// regard to case) mapped to three words, chained per bucket in an entry
// pool with a free list. The buckets start at 17 and the pool at half as
// many entries; an exhausted pool grows, and Rehash relinks every entry
// when the bucket count changes.
#include <cstdint>
#include <string>
#include <vector>

// The three words a name maps to.
struct SNameValue {
  uintptr_t anWords[3] = {0, 0, 0};
  bool operator==(const SNameValue&) const = default;
};

class CNameMap {
 public:
  // Position of a walk that has not started.
  static constexpr uint32_t kStart = 0;

  CNameMap() noexcept;

  uint32_t nBucketCount() const noexcept { return uint32_t(m_buckets.size()); }
  uint32_t nPoolSize() const noexcept { return uint32_t(m_entries.size()); }
  uint32_t nCount() const noexcept { return m_nCount; }

  // Links the name at the head of its bucket (duplicates are kept); false
  // when the pool cannot grow. *pnBucket: the bucket it went to.
  bool bAdd(const char16_t* pszName, const SNameValue& value, uint32_t* pnBucket = nullptr) noexcept;
  // From *pnPosition (kStart first), the next filled entry of the pool:
  // its value is copied out and the entry goes back to the free list.
  // False when no entry is left.
  bool bTakeNext(uint32_t* pnPosition, SNameValue* pOut) noexcept;
  // The next entry of the name's bucket chain after *pnPosition (kStart:
  // from the bucket's head) whose name matches; its value copied out and
  // the position moved onto it. False when there is none.
  bool bFindNext(uint32_t* pnPosition, const char16_t* pszName, SNameValue* pOut) const noexcept;
  // Clears the buckets and links every filled entry again.
  void Rehash() noexcept;

  // The filled entry at pool index i (0-based), for the entry iterator.
  bool bEntryAt(uint32_t i, const char16_t** ppszName, SNameValue* pOut) const noexcept;

 private:
  struct SEntry {
    uint32_t nPrevious = 0;  // entry numbers from 1; 0 ends a chain
    uint32_t nNext = 0;
    bool bFilled = false;
    std::u16string name;
    SNameValue value;
  };

  SEntry& At(uint32_t nNumber) noexcept { return m_entries[nNumber - 1]; }
  const SEntry& At(uint32_t nNumber) const noexcept { return m_entries[nNumber - 1]; }
  uint32_t nBucketOf(const char16_t* pszName) const noexcept;
  bool bGrowPool() noexcept;
  void Link(uint32_t nNumber) noexcept;
  void Unlink(uint32_t nNumber) noexcept;

  std::vector<SEntry> m_entries;
  std::vector<uint32_t> m_buckets;
  uint32_t m_nFirstFree = 0;
  uint32_t m_nCount = 0;
};

// Walks the filled entries of a map in pool order, skipping empty ones.
class HashMapEntryIterator {
 public:
  explicit HashMapEntryIterator(const CNameMap& map) noexcept : m_map(map) {}
  // The next filled entry; false at the end.
  bool bNext(const char16_t** ppszName, SNameValue* pOut) noexcept;

 private:
  const CNameMap& m_map;
  uint32_t m_nIndex = 0;
};
