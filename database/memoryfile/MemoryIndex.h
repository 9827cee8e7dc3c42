#pragma once
// CMemoryIndex: the order of one item over the records of a memory file,
// an array of record numbers kept sorted by the item's key image. It is
// built on demand, from the active records, and kept sorted by the
// inserts and removals of the record store.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "database/records/RecordMemo.h"

class CItemDescription;
class CRecordBuffer;

class CMemoryIndex {
 public:
  static constexpr size_t kGrowthStep = 64;
  // The record of a number, null for one not loaded.
  using RecordOf = std::function<const CRecordBuffer*(int64_t)>;

  // The memo reader gives the memo texts of memo items and memo parts.
  CMemoryIndex(RecordOf recordOf, KeyMemoReader memos, const CItemDescription& item, uint32_t option);

  const CItemDescription& Item() const noexcept { return m_item; }
  uint32_t nOption() const noexcept { return m_option; }
  bool bDescending() const noexcept { return m_descending; }
  // Another direction reverses the entries in place.
  void SetDirection(bool descending);
  size_t nCount() const noexcept { return m_entries.size(); }
  size_t nCapacity() const noexcept { return m_entries.capacity(); }
  int64_t llEntry(size_t position) const noexcept { return m_entries[position]; }
  const std::vector<int64_t>& Entries() const noexcept { return m_entries; }

  // The numbers given, sorted by their key images.
  void Fill(std::vector<int64_t> numbers);
  void Clear() noexcept { m_entries.clear(); }
  // The record placed after the entries of an equal key; its position.
  size_t nAdd(int64_t recordNumber);
  // The record's entry removed; false when it had none.
  bool bRemove(int64_t recordNumber);
  void InsertAt(size_t position, int64_t recordNumber);
  void RemoveAt(size_t position);
  // The position of the record's entry, -1 when none.
  int64_t llFind(int64_t recordNumber) const noexcept;

  // The key image of a record (zeros for one not loaded).
  std::vector<uint8_t> KeyOf(int64_t recordNumber) const;
  // The order of a key image against the entry at the position.
  int nCompareAt(const std::vector<uint8_t>& key, size_t position) const;
  // The order of two records by their keys, in the index's direction.
  int nCompareRecords(int64_t first, int64_t second) const;
  // The order of a record's key against a search value of the length
  // given; a shorter value counts as zero-filled, a longer one is cut to
  // the key.
  int nCompareRecordToValue(int64_t recordNumber, const uint8_t* value, uint32_t length) const;
  // The first position whose key does not come before the key, or (last)
  // the last one whose key does not come after it; -1 when none.
  int64_t llSeek(const std::vector<uint8_t>& key, bool last) const;

 private:
  int nCompare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) const;
  void Reserve(size_t more);

  RecordOf m_recordOf;
  KeyMemoReader m_memos;
  const CItemDescription& m_item;
  uint32_t m_option;
  bool m_descending = false;
  std::vector<int64_t> m_entries;
};
