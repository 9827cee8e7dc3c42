#pragma once
// CMemoryFile: the physical file of an intermediate result (a query
// result, a view, a snapshot) held in memory. Its records are record
// objects in an array (record n at element n - 1, an element empty for a
// record not loaded), its keys memory indexes built when an item is first
// used as a key. Writes run the write sequences through the file's own
// record store. Kind 4 is filled by the query layer; kinds 15 (pages of a
// server's result) and 17 (the client/server record cache) are built the
// same way and take the server's change streams.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database/localfile/PhysicalFile.h"
#include "database/memoryfile/MemoryBudget.h"
#include "database/memoryfile/MemoryIndex.h"

class CBinaryStream;
class CMemoryRecordStore;

enum : int32_t {
  kPhysicalMemory = 4,
  kPhysicalServerPaged = 15,
  kPhysicalServerCache = 17,
};

// Option of the memory indexes that the walks and seeks create.
inline constexpr uint32_t kMemoryIndexOption = 1010;

class CMemoryFile : public CPhysicalFile {
 public:
  static constexpr size_t kRecordGrowthStep = 100;
  // The most records an array may hold: a larger number asked for is
  // refused as an allocation past the budget.
  static constexpr int64_t kMaxRecords = int64_t(1) << 24;

  // The file of the name for the context of the number; its full name is
  // the number and a line break before the name, so that two contexts
  // never share one. The budget, when given, is charged once the owner
  // asks for it.
  CMemoryFile(const std::u16string& name, int32_t kind, uint32_t contextNumber, SMemoryBudget* budget);
  ~CMemoryFile() override;

  void Initialize(CFileDescription* description) override;
  bool bIsOpen() const override { return true; }
  void Create(const SCreationParameters&) override { RaiseUnsupported(); }
  void CreateIfNotExists(const SCreationParameters&) override { RaiseUnsupported(); }
  // Both clear the file: every index and record dropped, the counts 0.
  void CreateWithPassword(const char16_t* password) override;
  void ResetFiles() override;
  // Only the access mode is kept.
  using CPhysicalFile::Open;
  void Open(IRecordImages* source, uint32_t access, const char16_t* password, uint32_t flags) override;
  void Close() override {}
  void ActivateFilterOnKey(const void*, const CItemDescription&) override {}
  void DeactivateFilterOnKey(const void*, const CItemDescription&) override {}

  CRecordBuffer* ReadRecord(int64_t recordNumber, CRecordBuffer* buffer) override;
  void AddRecord(CRecordBuffer& buffer, uint32_t options) override;
  void WriteRecord(CRecordBuffer& buffer, int64_t recordNumber, uint32_t options) override;
  void DeleteRecord(CRecordBuffer& buffer, uint32_t options = 0) override;
  void CrossRecord(CRecordBuffer& buffer, uint32_t options) override;
  void RestoreRecord(CRecordBuffer& buffer) override;
  void FreeCrossedRecords() override;
  uint32_t GetRecordState(int64_t recordNumber) override;

  // Walks on a key (its rank among the description's keys) through the
  // key item's memory index, and over the active records in record order.
  int64_t ReadInOrder(uint32_t key, SKeyBrowse& browse, uint32_t direction) override;
  int64_t ReadInOrder(int64_t current, uint32_t direction) override;
  int64_t SkipRecords(uint32_t key, SKeyBrowse& browse, uint32_t direction, int64_t count,
                      int64_t* skipped) override;
  void ReadFirstInRange(uint32_t key, SKeyBrowse& browse) override;
  void ReadLastInRange(uint32_t key, SKeyBrowse& browse) override;
  void ReadSeek(uint32_t key, SKeyBrowse& browse, const uint8_t* value, int32_t length, uint32_t options,
                std::vector<uint8_t>* compared) override;
  int64_t RestorePosition(int32_t key, SKeyBrowse* browse, int64_t saved) override;
  void FilterEx(const CItemDescription& item, SKeyBrowse& browse, const uint8_t* lower, int32_t lowerLength,
                const uint8_t* upper, int32_t upperLength) override;
  // The bounds tests of a filter on another key than the one walked, by
  // the key images the memory indexes order.
  bool bKeyWithin(uint32_t key, const std::vector<uint8_t>& entry, const std::vector<uint8_t>& lower,
                  const std::vector<uint8_t>& upper) const override;
  int nCompareKeyWithBytes(const CItemDescription& item, const CRecordBuffer& record, const uint8_t* bytes,
                           uint32_t length) override;
  // Whether the browse's entry starts with the value searched last, and
  // whether it lies inside the browse's range.
  void CheckRecordItems(uint32_t key, const SKeyBrowse& browse, bool* value, bool* range) override;

  // A memory file takes no locks.
  uint32_t nSetLockMode(uint32_t, uint32_t, uint32_t) override { return kLockModeWithInterface; }
  int32_t nLockFile(uint32_t, uint32_t) override { RaiseUnsupported(); }
  void UnlockFile(uint32_t) override { RaiseUnsupported(); }
  int32_t nLockRecord(int64_t, uint32_t) override { RaiseUnsupported(); }
  void UnlockRecord(int64_t) override { RaiseUnsupported(); }
  int32_t nWaitForReindex(CProgressGauge* /*gauge*/) override { RaiseUnsupported(); }
  void CloseTable() override { RaiseUnsupported(); }
  int64_t llGetCachedActiveCount() override;
  int64_t wCountRecords() override { return nGetRecordCount(0x01); }
  bool bHasIndex(const CItemDescription& item) override { return pFindMemoryIndex(item) != nullptr; }
  // The description's keys, ranked as a local file ranks them.
  uint32_t nKeyCount() const override { return uint32_t(m_keyItems.size()); }
  const CItemDescription* pKeyItem(uint32_t rank) const override {
    return rank < m_keyItems.size() ? m_keyItems[rank] : nullptr;
  }
  void GetItemValueOfRecord(const CItemDescription& item, int64_t recordNumber, CRecordBuffer* current,
                            CTypedValue& out) override;
  // The thumbnail that best fits the size among those the object memo of
  // the item in the record holds; an empty buffer for any other memo.
  void GetMemoThumbnailOfRecord(const CItemDescription& item, int64_t recordNumber, CRecordBuffer* current,
                                uint32_t mode, int32_t width, int32_t height, CTypedValue& out) override;
  // The entries of the item's memory index (built when missing) and how
  // many repeat the key before them; a range estimate it does not give.
  bool bCountKeyEntries(const CItemDescription& item, int64_t* entries, int64_t* duplicates, int64_t* inRange,
                        const uint8_t* lower, uint32_t lowerLength, const uint8_t* upper, uint32_t upperLength,
                        bool lowerNext, bool upperNext) override;

  // The records of the states a selector names: 0x20 stands for 0x06,
  // 0x08 adds every state, 0x01 or 0x10 the active records, 0x02 the
  // crossed-out ones, 0x04 the deleted ones.
  int64_t nGetRecordCount(uint32_t selector);
  int64_t llGetLastRecordNumber();
  // The record object of a number (no use added), null when not loaded or
  // outside the file.
  const CRecordBuffer* pRecord(int64_t recordNumber) const noexcept;
  // The state of a record (kState*); CXException_EOF outside the file.
  uint32_t nRecordState(int64_t recordNumber);
  // Bytes held: 4, each index's capacity × 8 + 44, each record's size.
  int64_t nReserved1();
  // The per-mille position of the record number (no key) or of the
  // browse's entry in the key's index; -1 for an empty index.
  int32_t nGetCurrentPosition(int32_t key, const SKeyBrowse& browse, int64_t recordNumber, uint32_t) override;
  // The record at a per-mille value from 1 to 1000 (another value is
  // brought into that range); CXException_EOF when there is none.
  int64_t SetPosition(int32_t key, SKeyBrowse& browse, int32_t perMille, uint32_t, uint32_t) override;

  // The memory indexes.
  CMemoryIndex* pFindMemoryIndex(const CItemDescription& item) noexcept;
  CMemoryIndex* pCreateMemoryIndex(const CItemDescription& item, uint32_t option);
  void DropMemoryIndexes() noexcept;
  size_t nIndexCount() const noexcept { return m_indexes.size(); }
  // Whether another record than the record holds its key value of the
  // item: through the item's index, or by a scan of the active records.
  bool bKeyUsedByOther(const CMemoryIndex& index, const CRecordBuffer& record, const CItemDescription& item);
  bool bKeyUsedByOtherScan(const CRecordBuffer& record, const CItemDescription& item);
  // Marks deleted every record whose value of the item equals that of the
  // record before it in the item's order, then purges.
  void RemoveDuplicates(const CItemDescription& item, bool descending);
  // Drops the records that are not active, the last records moving into
  // their places with new numbers.
  void Purge();

  // The server's changes of a kept result, read from byte streams; each
  // answers false for a stream that ends early (the entry cut short is
  // not applied) or, for the counts, that holds a count above kMaxRecords.
  // The object at its record number (one use taken), replacing one there.
  void StoreRecordObject(CRecordBuffer* object);
  bool ReadCounts(CBinaryStream& stream);
  bool RemoveKeyEntries(CBinaryStream& stream);
  bool InsertKeyEntries(CBinaryStream& stream);

  // The fill of the file by another thread (the query layer's): until it
  // ends, a reader of a record not yet added, a count and the creation of
  // a memory index wait for it, the file's lock given up while they
  // sleep. A fill that failed hands its error to every reader that waits.
  // A file no fill has begun for is complete.
  void BeginFill();
  void EndFill(const CXError* failure = nullptr);
  bool bFillComplete() const;
  // Called by a reader at each turn of its wait for the filler, with the
  // file's lock held: it may raise what the filler asks the reader to
  // answer (none: the reader only waits).
  void SetFillWatch(std::function<void()> watch);

  // The records put in the order of the item's key images (stable), with
  // distinct only the first of each run of equal keys kept; the records
  // then take their new numbers and every index is made again.
  void SortRecords(const CItemDescription& item, bool descending, bool distinct);
  // Only the count records from the number first on are kept, numbered
  // from 1.
  void KeepRecords(int64_t first, int64_t count);

  // Bit 0 of the flag byte: the file charges its memory to the budget.
  void SetBudgetCharging(bool charging) noexcept;
  int32_t nActive() const noexcept { return m_active; }
  int32_t nCrossedOut() const noexcept { return m_crossedOut; }
  int32_t nDeleted() const noexcept { return m_deleted; }
  int32_t nLoaded() const noexcept { return m_loaded; }

 private:
  friend class CMemoryRecordStore;

  const CItemDescription& KeyItem(uint32_t key) const;
  // How the indexes read a record's memo: from its memo slot.
  KeyMemoReader KeyMemos() const;
  CMemoryIndex& IndexForRead(const CItemDescription& item, bool descending);
  // Raises CXException_EOF unless the record is stored, once the fill
  // can bring it no more.
  CRecordBuffer& RequireRecord(int64_t recordNumber);
  // One turn of a wait for the filler: the lock given up for the delay of
  // the turn; the filler's error raised when it failed.
  void WaitForFill(uint32_t turn);
  // Waits until the fill has ended.
  void CompleteFill();
  // Raises the error of a fill that failed (nothing after one that did not).
  void RaiseFillFailure() const;
  // Past the records of an ended fill: its error, else CXException_EOF.
  [[noreturn]] void RaiseEndOfFill() const;
  void Clear() noexcept;
  void ReleaseRecords() noexcept;
  // Budget charges, refused with 71909.
  void ChargeRecords(int64_t count);
  void ReturnRecords(int64_t count) noexcept;
  int64_t nIndexCharge() const noexcept;
  // Grows the array with empty entries up to the count.
  void GrowTo(int64_t count);
  void Append(CRecordBuffer* object);
  CMemoryIndex* pIndexReference(CBinaryStream& stream, bool* complete);
  // One step of a walk in the index; false past either end or the range.
  bool bIndexStep(CMemoryIndex& index, SKeyBrowse& browse, uint32_t direction);
  // Places the browse on an entry; llPlaceAt answers end of file for one
  // past either end or outside the range.
  int64_t llPlaceAt(CMemoryIndex& index, SKeyBrowse& browse, int64_t position);
  int64_t llPutCursor(const CMemoryIndex& index, SKeyBrowse& browse, size_t position) const;
  bool bWithinRange(const CMemoryIndex& index, const SKeyBrowse& browse, size_t position) const;
  // Steps from a position in a direction past the entries that lie before
  // the range's bound on that side.
  int64_t llStepIntoRange(const CMemoryIndex& index, const SKeyBrowse& browse, int64_t position, bool forward) const;

  std::vector<const CItemDescription*> m_keyItems;  // by rank
  std::vector<CRecordBuffer*> m_records;
  std::vector<std::unique_ptr<CMemoryIndex>> m_indexes;
  int32_t m_active = 0;
  int32_t m_crossedOut = 0;
  int32_t m_deleted = 0;
  int32_t m_loaded = 0;
  uint8_t m_flags = 0;
  bool m_filling = false;
  std::unique_ptr<CXError> m_fillFailure;
  std::function<void()> m_fillWatch;
  uint32_t m_contextNumber;
  SMemoryBudget* m_budget;
};

// The physical file of a memory kind (4, 15, 17) for the context; null for
// another kind.
CPhysicalFile* pCreateMemoryFile(const std::u16string& name, int32_t kind, uint32_t contextNumber,
                                 SMemoryBudget* budget);
