#pragma once
// CItemSearchState: what a data source keeps per key item while it
// searches, filters or browses by that key: the record reached (its
// position base), the search
// value with its mode (exact or generic) and the filter bounds, with their
// tests on key values. Exclusive bounds of byte-comparable keys are turned
// into inclusive ones by taking the successor (lower) or predecessor
// (upper) key.
#include <cstdint>
#include <vector>

#include "database/records/RecordPosition.h"

class CBinaryStream;

// A key bookmark: a small saved key position of a data source. Its size
// and the number of its 32-bit record-number words (2, 4 or 6, all -1 at
// first) follow the data source's physical kind; computed keys of kinds 1,
// 2, 6, 13, 16 and 18 also keep a buffer of the key size + 8.
class CKeyBookmark {
 public:
  // The bookmark of a key position of that physical kind, or null for a
  // kind that has none.
  static CKeyBookmark* pCreate(uint32_t physicalKind, bool computedKey, uint32_t keySize, uint32_t itemSize);
  void AddRef() noexcept { ++m_uses; }
  uint32_t Release() noexcept;
  void CopyFrom(const CKeyBookmark& other);
  CKeyBookmark* pCreateCopy() const;

  uint32_t nSize() const noexcept { return m_size; }
  uint32_t nWordCount() const noexcept { return uint32_t(m_words.size()); }
  int64_t llGetRecordNumber() const noexcept;
  void SetRecordNumber(int64_t number) noexcept;
  std::vector<uint8_t>& Buffer() noexcept { return m_buffer; }

 private:
  CKeyBookmark(uint32_t size, uint32_t words, uint32_t buffer);
  ~CKeyBookmark() = default;
  uint32_t m_uses = 1;
  uint32_t m_size;
  std::vector<int32_t> m_words;
  std::vector<uint8_t> m_buffer;
};

enum SearchMode : uint32_t {
  kSearchExact = 0,
  kSearchGeneric = 1,
  kSearchNone = 2,
};

class CItemSearchState : public CRecordPosition {
 public:
  // Compares two key images of one length (collated Unicode keys).
  using KeyCompare = int (*)(const uint8_t* a, const uint8_t* b, uint32_t length);
  static constexpr uint8_t kStreamTag = 18;

  // keySize: the key value size; textTerminator: 1 for 8-bit text keys, 2
  // for Unicode and text memo keys, 0 for others; collate: the comparison
  // of a Unicode key with collation (none: bytes).
  CItemSearchState(uint32_t keySize, uint32_t textTerminator = 0, KeyCompare collate = nullptr,
                   bool keepsOwnLength = false) noexcept;

  // The position, search value, bounds and their results of another state;
  // this state keeps its own key size and comparison.
  void CopyFrom(const CItemSearchState& other);
  // The same for a copy of a graph of objects: the data source cloned once
  // through the map.
  void CloneFrom(const CItemSearchState& other, CCloneMap& map);

  uint32_t nMode() const noexcept { return m_mode; }
  const std::vector<uint8_t>& SearchValue() const noexcept { return m_value; }
  void SetSearchValue(const uint8_t* bytes, uint32_t length, bool generic);
  void ClearSearchValue() noexcept;
  // The same when the search ends, with both results known.
  void ClearSearch() noexcept;

  void SetBounds(const uint8_t* lower, uint32_t lowerLength, bool lowerInclusive, const uint8_t* upper,
                 uint32_t upperLength, bool upperInclusive);
  bool bHasBounds() const noexcept { return (m_flags & kBoundsSet) != 0; }
  bool bLowerInclusive() const noexcept { return m_lowerInclusive; }
  bool bUpperInclusive() const noexcept { return m_upperInclusive; }
  const std::vector<uint8_t>& LowerBound() const noexcept { return m_lower; }
  const std::vector<uint8_t>& UpperBound() const noexcept { return m_upper; }

  bool bMatchesSearch(const uint8_t* key, uint32_t length) const noexcept;
  bool bWithinBounds(const uint8_t* key, uint32_t length) const noexcept;
  // Before the lower bound (lower) or after the upper one.
  bool bIsBeyondBound(const uint8_t* key, uint32_t length, bool lower) const noexcept;
  bool bBoundsConsistent() const noexcept;
  // The search value (modes 0 and 1) and the bounds when set.
  bool InRange(const uint8_t* key, uint32_t length) const noexcept;

  void SaveRecordNumber() noexcept { m_savedRecordNumber = llGetRecordNumber(); }
  void RestoreRecordNumber() noexcept { SetRecordNumber(m_savedRecordNumber); }
  // The record number into a bookmark, and from one (marking the position
  // changed).
  void GetRecordNumberTo(CKeyBookmark& bookmark) const noexcept { bookmark.SetRecordNumber(llGetRecordNumber()); }
  void SetRecordNumberFrom(const CKeyBookmark& bookmark) noexcept { SetRecordNumber(bookmark.llGetRecordNumber()); }

  bool bWriteToStream(CBinaryStream& stream) const;
  // After the caller consumed the tag; false for a damaged form.
  bool bReadFromStream(CBinaryStream& stream);

 private:
  enum : uint8_t {
    kMatchKnown = 0x01,
    kBoundsKnown = 0x02,
    kMatchResult = 0x04,
    kBoundsResult = 0x08,
    kBoundsSet = 0x10,
  };
  int Compare(const uint8_t* a, uint32_t aLength, const uint8_t* b, uint32_t bLength) const noexcept;

  uint32_t m_keySize;
  uint32_t m_terminator;
  KeyCompare m_collate;
  bool m_keepsOwnLength;
  uint32_t m_mode = kSearchNone;
  std::vector<uint8_t> m_value, m_lower, m_upper;
  bool m_lowerInclusive = true;
  bool m_upperInclusive = true;
  uint8_t m_flags = 0;
  int64_t m_savedRecordNumber = -1;
  uint32_t m_word = 0;
};
