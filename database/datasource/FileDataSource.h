#pragma once
// CFileDataSource: the data source of kind 0, one table read and written
// through a local physical file. It keeps a working record (what the
// program reads and edits) and the image of the record last read, a
// current key with its browse direction, per key the cursor of the walk
// with its bounds, and an optional record condition; reads by number and
// on keys, searches, writes, locks, counts, saved positions and copies go
// through it to the physical file.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "database/datasource/DataSource.h"
#include "database/datasource/FilterScan.h"
#include "database/localfile/KeyBrowse.h"
#include "database/localfile/KeyCursor.h"
#include "database/records/ItemSource.h"

class CCloneMap;
class CFullTextSearch;
class CItemDescription;
class CLocalFile;
class CProgressGauge;
class CRecordBuffer;
class CSourceItem;
class CSourceMemoItem;
class CTypedValue;
class CXError;

// Walk types of the keyed reads.
enum : uint32_t {
  kWalkFirst = 0,
  kWalkLast = 1,
  kWalkNext = 2,
  kWalkPrevious = 3,
  kWalkCurrent = 4,
};

// Browse directions of the current key.
enum : int32_t {
  kBrowseAscending = 1010,
  kBrowseDescending = 1011,
};

// Options of the reads and searches.
enum : uint64_t {
  kReadRecordItself = 0x1,
  kSearchForward = 0x2,  // a search walks on forward (else backward)
  kReadClearOnEnd = 0x4,
};

// Options of RestorePosition: the filter in force when the position was
// saved comes back with it.
inline constexpr uint64_t kRestoreFilter = 0x40000000;

// The lock mode of an option word: 0x08 gives 1, 0x10 2, 0x20 3 (the
// first present), none of them 0.
inline uint32_t nLockModeOf(uint64_t options) noexcept {
  return options & 0x08 ? 1 : options & 0x10 ? 2 : options & 0x20 ? 3 : 0;
}

// The test a record must pass to be read while a condition is set.
using RecordCondition = std::function<bool(const CRecordBuffer& record)>;

// What ApplyToRecordNumberSet does to each record of the set: modify it
// (the fill gives the working record its new values) or delete it.
enum : uint32_t {
  kSetModify = 3,
  kSetDelete = 5,
};
struct SRecordSetOperation {
  uint32_t kind = kSetDelete;
  std::function<void(CRecordBuffer& record)> fill;
};
// Option of ApplyToRecordNumberSet: give the other threads time.
inline constexpr uint32_t kSetTimeSlices = 0x100000;

// Where a data source stood, kept by pSavePosition: the key named (-1:
// all keys), the entry of every key saved and the current record, and the
// filter in force then.
struct CFilePosition {
  struct SKeyPosition {
    CKeyCursor cursor;
    bool positioned = false;
  };
  // The bounds of every key, by key rank, and what else filters.
  struct SFilter {
    std::vector<SKeyRange> bounds;
    std::vector<bool> filtered;
    int32_t filterKey = -1, suspendedKey = -1;
    std::shared_ptr<const CFilterScan> scan;
    bool scanActive = false;
    size_t scanIndex = 0;
    RecordCondition condition;
    bool conditionOn = false;
    std::shared_ptr<const CFilterBounds> values;  // the bounds as values
  };
  int32_t key = -1;
  int64_t recordNumber = -1;
  bool out = true;
  bool found = false;
  SFilter filter;

  // The key positions, by key rank; only the named one for a single key.
  void AddKeyPosition(const SKeyPosition& position) { m_keys.push_back(position); }
  const SKeyPosition* pGetKeyPosition(size_t index) const noexcept {
    return index < m_keys.size() ? &m_keys[index] : nullptr;
  }
  size_t pGetKeyPositionCount() const noexcept { return m_keys.size(); }

 private:
  std::vector<SKeyPosition> m_keys;
};

class CFileDataSource : public CDataSource, public IItemSource {
 public:
  CFileDataSource(CEngineCore& core, const std::u16string& logicalName, const CFileSettings& settings);
  ~CFileDataSource() override;
  // Gives back what the source holds: its filters, items and records; a
  // second call does nothing.
  void Cleanup() noexcept;
  // The maker of kind 0: a source with the file attached; nothing is left
  // when the attach fails.
  static std::unique_ptr<CFileDataSource> pCreateFileDataSource(CEngineCore& core, const std::u16string& logicalName,
                                                                CPhysicalFile* file, const CFileSettings& settings,
                                                                uint32_t openFlags);

  // Keeps the file and makes the working record and the read image of its
  // layout; the source stands nowhere (out, not found).
  void AttachPhysicalFile(CPhysicalFile* file, uint32_t openFlags) override;

  // A number no other data source of the process had: what outlives the
  // source (a saved position) tells it from a later one at its address.
  uint64_t nGetSerial() const noexcept { return m_serial; }

  // The items of the file, made in description order when the file is
  // attached (memo items numbered in the same order); null for an item
  // description of another file.
  CSourceItem* pGetSourceItem(const CItemDescription& item) const noexcept;
  uint32_t nGetSourceItemCount() const noexcept { return uint32_t(m_items.size()); }
  uint32_t nGetMemoItemCount() const noexcept { return uint32_t(m_memoItems.size()); }
  // Look-ups (null when there is none): by name, case and accents
  // ignored, aliases included; the n-th item, memo item and key item (0
  // first).
  CSourceItem* pFindItem(const std::u16string& name) const noexcept;
  CSourceItem* pGetItemAt(uint32_t n) const noexcept;
  CSourceMemoItem* pGetMemoItemAt(uint32_t n) const noexcept;
  CSourceItem* pGetKeyItemAt(uint32_t n) const noexcept;
  uint32_t nGetKeyCount() const noexcept;
  // The item of the name, else of the 1-based number the text writes
  // (71036 when neither); it becomes the item named last, which an empty
  // text gives back (71020 when there is none).
  CSourceItem& pGetItemByNameOrNumber(const std::u16string& text) const;
  // The same item when it is a memo item (else 71028).
  CSourceMemoItem& pGetMemoItem(const std::u16string& nameOrNumber) const;
  // The first key item, else the first item that is no memo, else the
  // first item; null without items.
  CSourceItem* pGetDefaultKeyItem() const noexcept;
  // The item of the automatic identifier, null when the file has none.
  CSourceItem* pGetAutoIdItem() const noexcept;
  const char16_t* pszGetDefaultItemName() const noexcept;

  // The key bytes of a value the language holds, built by the key item's
  // own object; a value that does not convert raises 71051.
  std::vector<uint8_t> KeyValueOf(const CItemDescription& key, const CTypedValue& value) const;

  // What the items need of their data source.
  uint32_t nGetPhysicalKind() const noexcept override;
  const std::u16string& FileName() const noexcept override { return LogicalName(); }
  IPositionSource* pCloneSource(CCloneMap& map) override { return pDuplicate(map); }
  const CFileDescription* pGetFileDescription() const noexcept override;
  CRecordBuffer* pGetCurrentRecord() const noexcept override { return m_pRecordBuffer; }
  IRecordMemo* pLoadMemo(CRecordBuffer& record, const CItemDescription& item) override;
  uint32_t nGetMemoModeOf(const CItemDescription& item) noexcept override;
  uint32_t nStoreMemoMode(const CItemDescription& item, uint32_t mode) override;

  bool bIsOut() const noexcept { return m_out; }
  bool bIsFound() const noexcept { return m_found; }
  // Out: the source stands on no record; found: its last move or search
  // met what it looked for.
  void SetOut(bool out) noexcept { m_out = out; }
  void SetFound(bool found) noexcept { m_found = found; }
  CRecordBuffer* pGetCurrentRecordBuffer() const noexcept { return m_pRecordBuffer; }
  CRecordBuffer* pGetReadImage() const noexcept { return m_pReadImage; }
  // The record number of the record last read (-1: none).
  int64_t wGetCurrentRecordNumber() const noexcept override;

  // The current key and its browse direction; an empty name keeps the key.
  void SetCurrentKey(const char16_t* keyName, int32_t browseMode);
  // Whether the name is that of a key item of the file.
  bool bIsKey(const char16_t* keyName) const;
  // The current key's name, null without one.
  const char16_t* pszGetCurrentKeyName() const noexcept;
  // The current key's item, null without one.
  const CItemDescription* pGetKeyItem() const override;
  // The current key's name while a filter is in force on it, else empty.
  std::u16string pszCopyKeyName() const;

  // Reads by number (0: the current record); false when no active record
  // was read: the source is then out.
  bool bReadRecord(int64_t recordNumber, uint64_t options, uint32_t lockMode, bool commit);
  // The count-th record in the walk on the key (null name: the current
  // key, else the default key) that the bounds and the condition accept.
  bool bReadByKey(const char16_t* keyName, uint32_t walk, int64_t count, uint64_t options);
  bool bRead(uint32_t walk, int64_t count, uint64_t options);
  // Reads on a key, named or given by its item, that leaves the current
  // key as it is.
  bool bReadOnKeyNamed(const char16_t* keyName, uint32_t walk, int64_t count, uint64_t options);
  bool bReadOnKeyRaw(const CItemDescription& key, uint32_t walk, int64_t count, uint64_t options);
  // The count-th active record (first and last: the one) in the order of
  // the record numbers, from the current record for next and previous.
  bool bReadInRecordOrder(uint32_t walk, int64_t count, uint64_t options);
  // Where the current record lies along the key (or, for an item that is
  // no key, among the record numbers) in thousandths of the file, with the
  // tree's precision (1040-1042); no name: the current key, if any. A key
  // never placed raises 71025.
  int32_t nGetCurrentPosition(const char16_t* keyName, uint32_t precision);
  // Reads the record at that place (1-1000); false, out, when none is there.
  bool bSetPosition(const char16_t* keyName, uint32_t perMille, uint32_t precision, uint64_t options);
  // Makes the key current and places it on the entry of the current
  // record.
  void ChangeKey(const char16_t* keyName, uint64_t options);
  // Moves by count accepted records on the key from the current one;
  // count answers the records passed.
  bool bSkip(const char16_t* keyName, int64_t* count);

  // Key filters: bounds given as stored values (null: open end), compared
  // over their significant bytes, both ends included, so that equal bounds
  // keep the values that start with them; the condition, when given, must
  // pass too. Answers 1, or 0 when the name is no key.
  int32_t nFilterBetween(const char16_t* keyName, const uint8_t* lower, int32_t lowerLength, const uint8_t* upper,
                         int32_t upperLength, RecordCondition condition);
  // The same with a condition text, read as pszFilterCondition reads it
  // (a blank text: none).
  int32_t pszFilter(const char16_t* keyName, const uint8_t* lower, int32_t lowerLength, const uint8_t* upper,
                    int32_t upperLength, const std::u16string& condition);
  // The values on the key that start with the prefix.
  int32_t pszFilterStartsWith(const char16_t* keyName, const uint8_t* prefix, int32_t length);
  // A condition alone, on the current key.
  void FilterWithCondition(RecordCondition condition);
  // A condition read from its text (FilterCondition.h) alone, any filter
  // before it removed: the walk goes on the first item the text compares
  // when it is a key, else on the current key; answers that key's name
  // (empty for a file without keys). A blank text removes the filter.
  std::u16string pszFilterCondition(const char16_t* condition);
  // The bounds given as values the language holds, converted to the key
  // item's stored form; the condition text, when not blank, is read as
  // pszFilterCondition reads it.
  int32_t nFilterBetweenValues(const char16_t* keyName, const CTypedValue& lower, const CTypedValue& upper,
                               const std::u16string& condition);
  // Bounds alone from such values (null: open end) on the key, added to
  // what filters the file already.
  int32_t pFilterRange(const char16_t* keyName, const CTypedValue* lower, const CTypedValue* upper);
  // The entries the context filters through: the key filtered (or the one
  // the condition chose) becomes the current key, ascending; an item that
  // is no key raises 71027, a name that is no item 71032. No upper value:
  // the lower one. The bounds form takes stored values, as pszFilter does.
  int32_t nSetFilterByValues(const char16_t* keyName, const CTypedValue& lower, const CTypedValue* upper,
                             const std::u16string& condition);
  int32_t nSetFilterByBounds(const char16_t* keyName, const uint8_t* lower, int32_t lowerLength,
                             const uint8_t* upper, int32_t upperLength, const std::u16string& condition);
  // Whether a walk on the current key gives the order of the items named,
  // first to last (case and accents ignored): 1 with the browse mode that
  // gives it, else 0.
  int32_t nGetSortOrderOfKey(const std::vector<std::u16string>& sortItems, int32_t* browseMode) const;
  int32_t nSetFilterByCondition(const std::u16string& condition);
  bool bEnableFilterOn(const char16_t* keyName);
  bool bDisableFilterOn(const char16_t* keyName);
  // Several ranges on one key walked in turn, each record once: they make
  // the filter scan, which replaces any filter before it.
  int32_t nFilterRanges(const char16_t* keyName, const std::vector<std::pair<std::vector<uint8_t>,
                        std::vector<uint8_t>>>& ranges);
  // The filter scan in force (null: none); installing one removes the
  // filter before it.
  void SetFilterScan(std::shared_ptr<const CFilterScan> scan);
  std::shared_ptr<const CFilterScan> pGetFilterScan() const noexcept { return m_pFilterScan; }
  // Puts the filter scan back in force after a deactivation: false
  // without a scan.
  bool ReactivateFilterScan();
  // The alternative scans a join chooses between: selecting one (0 the
  // third, 1 the first, 2 the second) puts it in force in place of the
  // scan in force, which restoring puts back; releasing gives back any
  // selection and forgets the alternatives.
  void SetFilterScan1(std::shared_ptr<const CFilterScan> scan) { m_pFilterScan1 = std::move(scan); }
  void SetFilterScan2(std::shared_ptr<const CFilterScan> scan) { m_pFilterScan2 = std::move(scan); }
  void SetFilterScan3(std::shared_ptr<const CFilterScan> scan) { m_pFilterScan3 = std::move(scan); }
  void SelectAlternativeScan(uint32_t which);
  void RestoreActiveScan();
  void ReleaseAlternativeScans();
  // Moves the walk of the scan to its range for the direction (first,
  // last, next or previous, along the key's tree) and sets it as the
  // key's bounds; false when the walk has no range left that way. The key
  // becomes the scan's key. Without a scan in force, first and last go
  // on (true), next and previous do not.
  bool bPositionFilterScan(uint32_t direction, int32_t* key);
  // Deactivating keeps the filter key, which activating every key (null,
  // empty or "*") takes back as the filter and current key.
  void ActivateFilter(const char16_t* keyName);
  void DeactivateFilter(const char16_t* keyName);
  void RemoveFilter(bool all);
  // Whether a condition is in force, or bounds on the key named or on the
  // current key (no name: the current key alone).
  bool bIsFiltered(const char16_t* keyName) const;

  // Searches: the first (or, without kSearchForward, last) entry whose
  // value matches over the whole key (exact) or over the value's own
  // bytes (generic); without a match the source stands on the next entry
  // in the walk's direction with found clear.
  bool bSearchRange(const char16_t* keyName, const uint8_t* value, int32_t length, uint64_t options, bool generic);
  // The same with the bounds and the condition suspended; the key searched
  // does not become the current key.
  bool bSeekIgnoringFilter(const char16_t* keyName, const uint8_t* value, int32_t length, uint64_t options);
  // The item of the key the name resolves to (null or empty: the current
  // key, else the first); a name that is no key raises 71032.
  const CItemDescription& KeyItem(const char16_t* keyName) const;
  // The search flag: while it is set, the next and previous moves on a
  // key searched last find only the entries that match its value. Set for
  // read types 0 and 1 (left for 2 and 3); answers the previous flag.
  bool bSetSearchActive(uint32_t readType, bool active) noexcept;
  void RestoreSearchActive(bool active) noexcept { m_searchActive = active; }
  bool bIsSearchActive() const noexcept { return m_searchActive; }
  // Forgets the value searched on the key.
  void CancelSearch(const char16_t* keyName);

  // Full-text searches: whether the name is that of a full-text index of
  // the file; the query run on it, the best match read (false, out, when
  // nothing matches); then the walk through its matches, first the best,
  // next the one after it in decreasing score (count moves at a time).
  bool bIsFullTextIndex(const char16_t* indexName) const;
  bool bSearchFullText(const char16_t* indexName, const std::u16string& query, uint64_t options);
  bool bReadFullText(const char16_t* indexName, uint32_t walk, int64_t count, uint64_t options);

  // Writes of the working record, and locks. A write on a file opened
  // for reading raises 72118; an add or modify that keeps the working
  // record's automatic identifier (0x100, 0x400) refuses a negative one
  // with 72114. Deleting or crossing out the current record marks the
  // working record and the read image so; a modify writes an active
  // record.
  bool bAddRecord(uint32_t options);
  bool bModifyRecord(int64_t recordNumber, uint32_t options);
  bool bModifyAt(int64_t recordNumber, uint32_t options);
  bool bDeleteAt(int64_t recordNumber);
  bool bCross(int64_t recordNumber);
  bool bCrossAt(int64_t recordNumber);
  // The locks of this data source on its file (every lock mode holds the
  // record or the file against every other data source and process); a
  // lock another holds raises 70909. Answers success (0 for the file).
  // Modifying or deleting a record ends its lock.
  bool bLockRecord(int64_t recordNumber, uint32_t mode);
  void UnlockRecord(int64_t recordNumber);
  int32_t LockFile(uint32_t mode, uint32_t options);
  void UnlockFile(uint32_t options);
  // Every lock this data source holds given back (when it closes).
  void ReleaseLocks() noexcept;
  // A local data file keeps no transaction locks and no file state of a
  // server, and is no server table.
  void SetFileState(uint32_t) noexcept {}
  void FreeTransactionLocks() noexcept {}
  void TableRequest1096() noexcept {}
  void TableRequest1097() noexcept {}
  uint32_t nGetRecordState(int64_t recordNumber);

  // Counts: active records, entries of a key, entries between stored
  // values (null: open end) walked exactly; -1 for a name that is no key.
  // The first range form makes the key current, the NoSelect one leaves
  // the current key.
  int64_t wGetRecordCount();
  int64_t wGetKeyEntryCount(const char16_t* keyName);
  int64_t wGetKeyEntryCountInRange(const char16_t* keyName, const uint8_t* lower, int32_t lowerLength,
                                   const uint8_t* upper, int32_t upperLength);
  int64_t wGetKeyEntryCountInRangeNoSelect(const char16_t* keyName, const uint8_t* lower, int32_t lowerLength,
                                           const uint8_t* upper, int32_t upperLength);
  // The same between two values the language holds (a name that is no key
  // raises 71032).
  int64_t wGetKeyEntryCountByName(const char16_t* keyName, const CTypedValue& lower, const CTypedValue& upper);
  int64_t wGetKeyEntryCountBetween(const CItemDescription& key, const CTypedValue& lower, const CTypedValue& upper);
  // Statistics of the key computed (the file open for writing, else
  // 72118) and their answers; the first form makes the key current, the
  // NoSelect ones leave the current key.
  bool bComputeStatistics(const char16_t* keyName);
  bool bGetKeyStatistics(const char16_t* keyName, int64_t* entries, int64_t* duplicates);
  bool bGetKeyStatisticsNoSelect(const char16_t* keyName, int64_t* entries, int64_t* duplicates);
  int64_t wGetKeyRecordCount(const char16_t* keyName);
  int64_t wGetKeyDuplicateCount(const char16_t* keyName);
  // The duplicates of the key, which becomes current.
  int64_t wGetDuplicateCount(const char16_t* keyName);
  // Whether the item (name or 1-based number) has an index; false for
  // anything that does not resolve.
  bool bItemHasIndex(const char16_t* itemName) noexcept;

  // Checks one key's index against the records (null, empty or "*":
  // every key and the free chain): true when no fault was found, the
  // faults as lines of the report. An item that is no key answers true.
  bool bCheckIndex(const char16_t* keyName, std::u16string* report);
  // Rebuilds the file's indexes (options of the local file's reindex) at
  // the fill rate; the key places of this source are lost. Option 0x1000
  // rebuilds the file by copying its records into a new file set instead;
  // option 0x0800 (a server capability) is refused with 71512, first. The gauge,
  // when given, ends at its maximum.
  void Reindex(uint32_t options, CProgressGauge* gauge, uint32_t fill);

  // Saved positions: one key's entry (null, empty or "*": every key's)
  // and the current record; restoring makes the saved key current, and
  // with kRestoreFilter puts back the filter saved with it.
  std::unique_ptr<CFilePosition> pSavePosition(const char16_t* keyName);
  void RestorePosition(const CFilePosition* position, uint64_t options = 0);
  // The same on the current key (none: every key), the filter included.
  std::unique_ptr<CFilePosition> pSaveCurrentPosition();
  void GoToPosition(const CFilePosition* position, uint64_t options);
  // One key's entry, kept and put back without making the key current;
  // putting it back reads the record it stood on again.
  std::unique_ptr<CFilePosition> pSaveKeyPosition(const char16_t* keyName);
  void RestoreKeyPosition(std::unique_ptr<CFilePosition> position);

  // The record-number slot: where, in the record of a view or result row,
  // the number of the file record behind the row is kept (8 bytes, little
  // endian; -1 for none). Declaring makes it once, at offset 0.
  struct SRecordNumberSlot {
    uint32_t offset = 0;
    uint32_t size = 8;
  };
  const SRecordNumberSlot& pDeclareRecordNumberSlot();
  uint32_t nGetRecordNumberSlotSize() const noexcept { return SRecordNumberSlot().size; }
  uint32_t nGetRecordNumberSlotOffset() const noexcept;
  void SetRecordNumberSlotOffset(uint32_t offset);
  // Writes the current record number (or -1) into the row; a slot outside
  // the row raises 72326.
  void StoreRecordNumber(CRecordBuffer& row) const;
  void StoreNoRecordNumber(CRecordBuffer& row) const;
  // Reads the file record whose number the row keeps; false, out, for -1
  // or a record that is no longer there.
  bool GotoStoredRecordNumber(const CRecordBuffer& row);

  // Records collected by a walk and changed afterwards, so that the change
  // does not disturb the walk: each record once, in the order collected.
  void CreateRecordNumberSet();
  bool AddCurrentRecordToSet();
  void ApplyToRecordNumberSet(const SRecordSetOperation& operation, uint32_t options);
  void DeleteRecordNumberSet() noexcept { m_pRecordNumberSet.reset(); }

  // Forms that never throw: a failure fills the error object (when given)
  // and answers 0 (null).
  CRecordBuffer* pCloneRecordBufferSafe(uint32_t mode, const CRecordBuffer* record, CXError* error);
  bool bReadByKeySafe(const char16_t* keyName, uint32_t walk, int64_t count, uint64_t options, CXError* error);
  bool bReadRecordSafe(int64_t recordNumber, uint64_t options, CXError* error);
  bool bAddRecordFromSafe(const CRecordBuffer& record, uint32_t mode, CXError* error);
  bool bModifyRecordFromSafe(const CRecordBuffer& record, const CRecordBuffer* readImage, uint32_t mode,
                             CXError* error);
  bool bDeleteRecordSafe(const CRecordBuffer& record, CXError* error);
  // A new record of the file's layout, standing on no record (one
  // reference for the caller).
  CRecordBuffer* pCreateRecordBufferSafe(CXError* error);
  // pszFilterCondition: 1 with the key it walks on in key (when given).
  int32_t nFilterConditionSafe(const char16_t* condition, std::u16string* key, CXError* error);

  // A copy sharing the physical file, standing where this one stands.
  CFileDataSource* pDuplicate(CCloneMap& map);

  // File information (FileDataSourceProperties.cpp): the properties the
  // data file answers, each with the file opened for reading first (a
  // failed open fills the error object and answers false); the version
  // word of the file; its number range of automatic identifiers, set,
  // read and reserved from (count numbers: first and last, 0 and 0 for
  // none) as its header keeps it.
  bool bGetProperty1(int32_t selector, CTypedValue* out, CXError* error) override;
  bool bGetProperty2(int32_t selector, CTypedValue* out, CXError* error) override;
  bool bGetProperty7(int32_t selector, CTypedValue* out, CXError* error) override;
  bool bGetProperty65(int32_t selector, CTypedValue* out, CXError* error) override;
  bool bGetProperty84(int32_t selector, CTypedValue* out, CXError* error) override;
  bool bGetProperty99(int32_t selector, CTypedValue* out, CXError* error) override;
  bool bGetProperty100(int32_t selector, CTypedValue* out, CXError* error) override;
  uint32_t nGetFileVersion() override;
  int32_t nSetNumberRange(int64_t first, int64_t last);
  void GetNumberRange(int64_t* first, int64_t* last) override;
  void ReserveNumbers(int64_t count, int64_t* first, int64_t* last);
  // The filter bounds count while the current key is filtered, a
  // condition or a filter scan is in force.
  std::shared_ptr<const CFilterBounds> pGetFilterBoundsInForce() const override;

 protected:
  CFileDataSource(CEngineCore& core, int32_t kind, const std::u16string& logicalName, const CFileSettings& settings);

 private:
  // A key's walk with its bounds (filtered: installed and active).
  struct SKeyState : SKeyBrowse {
    bool positioned = false;
  };
  struct SRecordNumberSet {
    std::unordered_set<int64_t> members;
    std::vector<int64_t> order;
  };

  CLocalFile& LocalFile() const;
  // The key rank of a name (null or empty: the current key, else the
  // default key); -1 when it names no key.
  int32_t nResolveKey(const char16_t* keyName) const;
  int32_t nKeyRank(const CItemDescription* item) const;
  // Whether a place along the name goes by a key: a key named, or none
  // named and a current key.
  bool bOnKey(const char16_t* keyName) const;
  // The bounds installed on the key, which becomes the filter key.
  void FilterRangeBytes(int32_t key, const uint8_t* lower, int32_t lowerLength, const uint8_t* upper,
                        int32_t upperLength);
  // The filter key: a previous one loses its bounds; with alsoCurrent it
  // is the current key too.
  void SetFilterKey(int32_t key, bool alsoCurrent);
  // Bounds of the key as stored values (null: open end), filter on.
  void SetBounds(int32_t key, const uint8_t* lower, int32_t lowerLength, const uint8_t* upper, int32_t upperLength);
  bool bBetween(int32_t key, const std::vector<uint8_t>& entry, const std::vector<uint8_t>& lower,
                const std::vector<uint8_t>& upper) const;
  // One entry on the key in the walk; false at the end of the key.
  bool bStepEntry(int32_t key, uint32_t walk);
  // Passes wanted entries of the key's range in the walk (the browse
  // direction applied), the last one passed read; count answers them.
  bool bSkipEntries(int32_t key, uint32_t walk, int64_t wanted, int64_t* count);
  // Whether the record passes the condition and the bounds of the filter
  // key when that is not the key walked (-1: none walked).
  bool bRecordPassesFilter(const CRecordBuffer& record, int32_t walkKey) const;
  // The key item a filter entry names (empty: the current key); an item
  // that is no key raises 71027 at the location, a name that is no item
  // 71032.
  const CItemDescription& FilterEntryKey(const char16_t* keyName, uint32_t location) const;
  // The filter state a position keeps, and putting it back.
  CFilePosition::SFilter SavedFilter() const;
  void RestoreFilter(const CFilePosition& position);
  // The row bytes of the record-number slot, checked to lie in the row.
  uint32_t nSlotOffsetIn(const CRecordBuffer& row) const;
  // The core of the keyed reads: the count-th accepted record.
  bool ReadOnKeyCore(int32_t key, uint32_t walk, int64_t count, uint64_t options);
  bool bReadAccepted(int32_t key, uint32_t walk, uint32_t move, bool filtersOn, bool wantRecord);
  // The search on the key that both entries share.
  bool SearchCore(int32_t key, const uint8_t* value, int32_t length, uint64_t options, bool generic);
  // Whether the key's entry matches the value searched on it last.
  bool bMatchesSearch(int32_t key) const;
  // Whether the walk on the key goes through the ranges of the filter
  // scan, and whether an entry lies in one of its ranges before end.
  bool bWalksFilterScan(int32_t key) const;
  bool bInScanRanges(int32_t key, const std::vector<uint8_t>& entry, size_t end) const;
  // One entry of the walk inside the key's bounds: first and last place
  // on the bounds; a multi-range walk goes on into the next range in the
  // walk's direction. False at the end of the key or of the ranges.
  bool ReadKeyStep(int32_t key, uint32_t walk);
  void CommitRecord(CRecordBuffer* record, bool wantRecord);
  void RequireKey(int32_t key, const char16_t* keyName) const;
  int64_t llCurrentOr(int64_t recordNumber) const;
  void AfterWrite();
  // The add itself, under the caller's lock.
  void AddRecordCore(uint32_t options);
  void RequireWriteAccess(uint32_t location) const;
  void CheckForcedIdentifier(uint32_t options, uint32_t location) const;
  // Marks the working record and the read image deleted (else crossed
  // out) when they hold the record.
  void MarkCurrentRecord(int64_t recordNumber, bool deleted) noexcept;
  // The working record and the read image of the layout, standing on no
  // record; nothing changes when one cannot be made.
  void CreateRecordBuffers(const CFileDescription& description, CLocalFile* file);
  void CreateItems(const CFileDescription& description);
  void ReleaseItems() noexcept;

  const uint64_t m_serial;
  std::vector<CSourceItem*> m_items;
  std::vector<CSourceMemoItem*> m_memoItems;
  // The item named last; look-ups may run on several threads at once.
  mutable std::atomic<CSourceItem*> m_pLastItem{nullptr};
  CRecordBuffer* m_pRecordBuffer = nullptr;
  CRecordBuffer* m_pReadImage = nullptr;
  std::vector<SKeyState> m_keys;
  int32_t m_currentKey = -1;
  int32_t m_nBrowseMode = kBrowseAscending;
  int32_t m_filterKey = -1;
  int32_t m_suspendedKey = -1;  // the filter key while the filter is deactivated
  RecordCondition m_condition;
  bool m_conditionOn = false;
  // The scan of a multi-range walk, whether it is in force, and the range
  // the walk is in.
  std::shared_ptr<const CFilterScan> m_pFilterScan;
  bool m_scanActive = false;
  size_t m_nScanIndex = 0;
  std::shared_ptr<const CFilterScan> m_pFilterScan1, m_pFilterScan2, m_pFilterScan3;
  std::shared_ptr<const CFilterScan> m_pSavedFilterScan;  // in force before an alternative was selected
  bool m_alternativeSelected = false;
  std::unique_ptr<SRecordNumberSet> m_pRecordNumberSet;
  std::unique_ptr<SRecordNumberSlot> m_pRecordNumberSlot;
  bool m_out = true;
  bool m_found = false;
  bool m_searchActive = false;
  bool m_cleanedUp = false;
  // The last full-text search and the index it ran on.
  std::shared_ptr<CFullTextSearch> m_fullTextSearch;
  std::u16string m_fullTextIndex;

 public:
  // The context's calls on the data file (FileDataSourceContextCalls.cpp).
  int32_t nGetPositionFraction(int32_t* out, const char16_t* key, uint32_t scale, uint32_t extra) override;
  void SendBinaryMemoText(const std::u16string& item, const std::u16string* text) override;
  bool ReadMemoPart(const std::u16string& item, int64_t record, uint32_t first, uint32_t second, uint32_t third,
                    CTypedValue* out) override;
  // The memo of the item in the record of the number (0 or the current
  // one: the record buffer's) as a value, the file left where it stands;
  // false for a record past the end or not active.
  bool bReadMemoOfRecord(CSourceMemoItem& memo, int64_t record, CTypedValue* out);
};

// Kind 2: the variant for tables reached through an access provider.
class CProviderFileDataSource final : public CFileDataSource {
 public:
  CProviderFileDataSource(CEngineCore& core, const std::u16string& logicalName, const CFileSettings& settings)
      : CFileDataSource(core, kSourceProviderFile, logicalName, settings) {}
};
