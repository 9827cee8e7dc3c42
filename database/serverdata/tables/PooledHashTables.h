#pragma once
// The engine's small maps with integer keys: an entry pool with a free
// chain and buckets of chained 1-based entry indices, sized from the table
// of primes (a table of class c has p[c] buckets and p[c] / 2 entries),
// growing to the next class when no entry is free and shrinking after a
// removal that leaves it sparse. Two forms: three 32-bit keys (hashed by
// the first XOR the second; a third key of 4 on either side matches any
// third key), and one key holding an array of 32-bit elements.
#include <cstdint>
#include <vector>

#include "common/containers/HashTable.h"

template <class Entry>
class CPooledEntries {
 public:
  CPooledEntries() { Allocate(); }
  uint32_t nCount() const noexcept { return m_count; }
  uint32_t nCapacity() const noexcept { return uint32_t(m_entries.size()); }
  uint32_t nBucketCount() const noexcept { return uint32_t(m_buckets.size()); }
  uint32_t nSizeClass() const noexcept { return m_sizeClass; }

 protected:
  // 1-based index of the entry taken from the free chain (grown when none).
  int32_t nTakeFree(uint32_t hash);
  void Free(int32_t index) noexcept;
  // The chain of a bucket.
  int32_t nHead(uint32_t hash) const noexcept { return m_buckets[hash % m_buckets.size()]; }
  Entry& At(int32_t index) noexcept { return m_entries[size_t(index - 1)]; }
  const Entry& At(int32_t index) const noexcept { return m_entries[size_t(index - 1)]; }
  // Starting a walk with index 0 counts one more walk; the end counts it back.
  bool bNextIndex(uint32_t* cursor, int32_t* index) noexcept;
  void Unlink(int32_t index, uint32_t hash) noexcept;
  void ShrinkIfSparse();
  virtual uint32_t nHashOf(const Entry& entry) const noexcept = 0;

  std::vector<Entry> m_entries;
  std::vector<int32_t> m_buckets;
  int32_t m_freeHead = 0;
  uint32_t m_count = 0;
  uint32_t m_walks = 0;
  uint32_t m_sizeClass = 0;

 private:
  void Allocate();
  void Resize(uint32_t sizeClass);
  void Rehash() noexcept;
};

struct STripleKeyEntry {
  int32_t previous;  // -1 for a free entry
  int32_t next;
  uint32_t keys[3];
  uintptr_t value;
};

class CTripleKeyTable : public CPooledEntries<STripleKeyEntry> {
 public:
  static constexpr uint32_t kAnyThirdKey = 4;
  virtual ~CTripleKeyTable() = default;
  void Add(uint32_t a, uint32_t b, uint32_t c, uintptr_t value);
  bool bFind(uint32_t a, uint32_t b, uint32_t c, uintptr_t* value = nullptr) const;
  bool bRemove(uint32_t a, uint32_t b, uint32_t c, uintptr_t* value = nullptr);
  bool bNext(uint32_t* cursor, uint32_t keys[3], uintptr_t* value, bool remove);

 private:
  int32_t nFindIndex(uint32_t a, uint32_t b, uint32_t c) const noexcept;
  uint32_t nHashOf(const STripleKeyEntry& entry) const noexcept override { return entry.keys[0] ^ entry.keys[1]; }
};

struct SArrayEntry {
  int32_t previous;
  int32_t next;
  uint32_t key;
  std::vector<uint32_t> elements;
};

class CArrayHashTable : public CPooledEntries<SArrayEntry> {
 public:
  virtual ~CArrayHashTable() = default;
  // The key's array, made empty when the key is new.
  std::vector<uint32_t>& FindOrAdd(uint32_t key);
  bool bNext(uint32_t* cursor, uint32_t* key, std::vector<uint32_t>** elements);

 private:
  uint32_t nHashOf(const SArrayEntry& entry) const noexcept override { return entry.key; }
};
