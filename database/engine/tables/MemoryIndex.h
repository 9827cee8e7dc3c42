#pragma once
// CMemoryIndex: the index of one key of a physical file that keeps no index
// file: the record numbers sorted by the key's value in each record, read
// through the file. Searches bisect; inserting keeps the order, a record
// whose key equals others going after them. Order 1011 is descending.
#include <cstddef>
#include <cstdint>
#include <vector>

class CItemDescription;
class CPhysicalFile;

inline constexpr int32_t kDescendingOrder = 1011;

// Flags of bFind.
enum : uint32_t {
  kFindInsertion = 1,  // any position where the key would go
  kFindLast = 2,       // the last equal entry (else the first)
};

// Kinds of nRead.
enum : int32_t {
  kReadFirst = 0,
  kReadLast = 1,
  kReadNext = 2,
  kReadPrevious = 3,
  kReadCurrent = 4,
};

class CMemoryIndex {
 public:
  CMemoryIndex(CPhysicalFile& owner, const CItemDescription& key, int32_t order) noexcept
      : m_owner(owner), m_key(key), m_order(order) {}

  // The key order of two records, or of a record and a key value (of the
  // key's size), negated in descending order.
  int nCompareRecords(int64_t first, int64_t second) const;
  int nCompareRecordToValue(int64_t record, const uint8_t* value) const;

  // Replaces the index by the records, sorted by key (equal keys keep the
  // order given).
  void Sort(const int64_t* records, size_t count);
  // The position the record takes.
  int64_t nInsert(int64_t record);
  void Remove(int64_t record);
  // True with the position of the first (kFindLast: last) entry of the key;
  // with kFindInsertion the position where the key goes, found or not.
  bool bFind(const uint8_t* value, uint32_t flags, int64_t* position) const;
  // The record at the position the kind reaches from the cursor (updated),
  // or -1 past either end.
  int64_t nRead(int32_t kind, int64_t* cursor) const;

  size_t nCount() const noexcept { return m_records.size(); }
  int64_t nRecordAt(size_t position) const noexcept { return m_records[position]; }

 private:
  std::vector<uint8_t> KeyOf(int64_t record) const;
  int Directed(int order) const noexcept { return m_order == kDescendingOrder ? -order : order; }

  CPhysicalFile& m_owner;
  const CItemDescription& m_key;
  int32_t m_order;
  std::vector<int64_t> m_records;
};
