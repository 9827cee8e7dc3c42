#pragma once
// CKeyPage: one page of an index tree in memory, its 29-byte header and
// its sorted entries (key value, record number, value, and for full-text
// trees an 8-byte extra), read, checked, written and edited for the tree
// that owns it. The page knows nothing of the tree's shape.
#include <cstdint>
#include <vector>

#include "database/localfile/PageCache.h"

class CIndexFile;
class CIndexTree;

// Page flags: bit 0 the root, bit 2 a leaf.
enum : uint8_t {
  kPageRoot = 1,
  kPageInner = 2,
  kPageLeaf = 4,
  kPageRootLeaf = 7,
};

// Modes of the page search.
enum : uint32_t {
  kSearchEqual = 0,
  kSearchAfter = 1,   // past the equal entries
  kSearchBefore = 2,  // before the equal entries
};

class CKeyPage : public CCacheBlock {
 public:
  static constexpr uint32_t kHeaderLength = 29;
  // Width of record numbers and page positions in entries (files with the
  // large-file flag, which would use 8, are refused when opened).
  static constexpr uint32_t kValueWidth = 4;
  static constexpr uint32_t kExtraWidth = 8;

  // A fresh page: no entries, flags 2, both links -1, dirty.
  CKeyPage(CIndexFile& file, int64_t position, uint32_t capacity, uint32_t entryKeyLength, bool extra);

  void Read() override;
  void Write() override;
  uint32_t nMemorySize() const noexcept override;
  bool bChangedOnDisk() const override;
  CKeyPage* pClone() const;

  static uint32_t nPageSize(uint32_t capacity, uint32_t entrySize) noexcept {
    return kHeaderLength + capacity * entrySize;
  }
  uint32_t nCount() const noexcept;
  uint32_t nCapacity() const noexcept { return m_capacity; }
  bool bIsFull() const noexcept { return nCount() >= m_capacity; }
  uint8_t nFlags() const noexcept { return m_header[8]; }
  void SetFlags(uint8_t flags) noexcept;
  bool bIsLeaf() const noexcept { return (m_header[8] & kPageLeaf) != 0; }
  bool bIsRoot() const noexcept { return (m_header[8] & kPageRoot) != 0; }
  int64_t llLeft() const noexcept;
  int64_t llRight() const noexcept;
  void SetLeft(int64_t position) noexcept;
  void SetRight(int64_t position) noexcept;
  uint32_t nWriteCounter() const noexcept;
  // A page handed back changed is known to match the disk from the
  // counter the running bracket publishes.
  void RaiseChangeStamp(uint32_t counter) noexcept {
    if (counter > m_changeStamp) m_changeStamp = counter;
  }
  // Empties the page (a free page keeps only its header).
  void Clear() noexcept;

  // The K + W bytes of entry i's sort key, and its value.
  const uint8_t* pEntry(uint32_t i) const noexcept { return m_entries.data() + size_t(i) * m_entrySize; }
  int64_t llGetValue(uint32_t i) const noexcept;
  void SetValue(uint32_t i, int64_t value) noexcept;

  // Binary search of the probe (length bytes; with a value, the value
  // orders equal sort keys too): true when found, *index the entry.
  bool bSearch(const CIndexTree& tree, const uint8_t* probe, int64_t value, uint32_t length, bool first,
               uint32_t mode, int32_t* index);
  // The child (or leaf entry) for the probe; *value -1 with *index -1
  // when none.
  bool bFindChild(const CIndexTree& tree, const uint8_t* probe, uint32_t length, bool first, uint32_t mode,
                  int32_t* index, int64_t* value);
  int32_t InsertEntry(const CIndexTree& tree, const uint8_t* key, int64_t value);
  int32_t InsertEntryWithExtra(const CIndexTree& tree, const uint8_t* key, int64_t value, const uint8_t* extra);
  void RemoveEntry(const CIndexTree& tree, const uint8_t* key, int64_t value);
  void ReplaceKey(const CIndexTree& tree, const uint8_t* oldKey, const uint8_t* newKey, int64_t value);
  void AppendEntry(const uint8_t* key, int64_t value);
  void AppendEntryWithExtra(const uint8_t* key, int64_t value, const uint8_t* extra);
  // Split: the upper half moves to the new page, linked after this one;
  // the undo appends the right page back.
  void MoveUpperHalf(CKeyPage& newPage);
  void AppendPage(const CKeyPage& right);

  // Writes count free pages from the position, each stride bytes after
  // the last, chained through their left links; none ends past the
  // largest usable position. The number written; *first the first (-1).
  static uint32_t WriteFreePages(CIndexFile& file, int64_t position, uint32_t count, int64_t stride,
                                 uint32_t pageSize, int64_t* first);

 private:
  CKeyPage(const CKeyPage& other);
  [[noreturn]] void RaisePageError(uint32_t code) const;
  void SetCount(uint32_t count) noexcept;
  uint8_t* pSlot(uint32_t i) noexcept { return m_entries.data() + size_t(i) * m_entrySize; }
  int32_t nInsertAt(const CIndexTree& tree, const uint8_t* key, int64_t value);

  CIndexFile& m_file;
  uint8_t m_header[kHeaderLength] = {};
  uint32_t m_entryKeyLength;
  uint32_t m_capacity;
  uint32_t m_extraWidth;
  uint32_t m_entrySize;
  // The entries, with an overflow slot (between an insert and its split)
  // and a scratch slot (search probes).
  std::vector<uint8_t> m_entries;
  mutable uint32_t m_changeStamp;
};
