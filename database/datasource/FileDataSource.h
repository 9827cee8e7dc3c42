#pragma once
// CFileDataSource: the data source of kind 0, one table read and written
// through a local physical file. It keeps a working record (what the
// program reads and edits) and the image of the record last read, a
// current key with its browse direction, per key the cursor of the walk
// (its bounds and the value searched kept by the key item's search
// state), and an optional record condition; reads by number and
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
#include "database/descriptions/AnalysisLink.h"
#include "database/datasource/FilterScan.h"
#include "database/datasource/FullTextIndexSlots.h"
#include "database/localfile/KeyBrowse.h"
#include "database/localfile/KeyCursor.h"
#include "database/records/ItemSource.h"
#include "database/records/RecordImages.h"

class CCloneMap;
class CFullTextSearch;
class CItemDescription;
class CLocalFile;
class IRecordFile;
class CProviderFile;
class CProgressGauge;
class CRecordBuffer;
class CSourceItem;
class CSourceMemoItem;
class CTypedValue;
class CXError;
struct SFilterCondition;
struct SValueRange;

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
// (the fill gives the working record its new values, and carries tells
// whether it gives a value to the item named) or delete it.
enum : uint32_t {
  kSetModify = 3,
  kSetDelete = 5,
};
struct SRecordSetOperation {
  uint32_t kind = kSetDelete;
  std::function<void(CRecordBuffer& record)> fill;
  std::function<bool(const std::u16string& item)> carries;
};
// Option of ApplyToRecordNumberSet: give the other threads time.
inline constexpr uint32_t kSetTimeSlices = 0x100000;

// Option of pSavePosition: the position keeps the records as they are.
inline constexpr uint32_t kSaveRecordImages = 0x01;

// Where a data source stood, kept by pSavePosition: the key named (or
// all keys, or none for an item that is no key), the entry of every key
// saved and the current record, and the filter in force then.
struct CFilePosition {
  static constexpr int32_t kAllKeys = -1, kNoKey = -2;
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
  int32_t key = kAllKeys;
  int64_t recordNumber = -1;
  // With kSaveRecordImages: copies of the working record and of the read
  // image, which the restore gives back (null: none kept).
  std::shared_ptr<const CRecordBuffer> savedRecord, savedReadImage;
  // The provider's bookmark of the place on a provider file (-1: none).
  int32_t bookmark = -1;
  bool out = true;
  bool found = false;
  SFilter filter;

  // The key positions, by key rank; only the named one for a single key.
  void AddKeyPosition(const SKeyPosition& position) { m_keys.push_back(position); }
  const SKeyPosition* pGetKeyPosition(size_t index) const noexcept {
    return index < m_keys.size() ? &m_keys[index] : nullptr;
  }
  size_t pGetKeyPositionCount() const noexcept { return m_keys.size(); }
  // The place is gone (its file was made anew): no record, no key entry.
  void Invalidate() noexcept;
  // Its data source is gone: the place names no record and holds no
  // filter scan of it any more.
  void Detach() noexcept;

 private:
  std::vector<SKeyPosition> m_keys;
};

// The order of two places by their records (none counts as -1).
int32_t nCompareSavedRecords(const CFilePosition* first, const CFilePosition* second) noexcept;

class CFileDataSource : public CDataSource, public IItemSource, public IRecordImages {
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
  const CItemDescription* pGetMemoItemDescription(uint32_t n) const noexcept;
  // Where the n-th key's browse stands and whether it stands on an entry
  // (null and false past the last key).
  const CKeyCursor* pGetKeyCursorAt(uint32_t n) const noexcept;
  bool bIsKeyPositionedAt(uint32_t n) const noexcept;
  // Every key's browse starts again from its first entry.
  void ResetKeyCursors() noexcept;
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
  // The item of the name when no table is named or the table is this
  // source's second name (case and accents ignored), else null.
  CSourceItem* pFindItemQualified(const std::u16string& name, const std::u16string& table) const noexcept;
  // The item of the same name as the description's (the last one first).
  CSourceItem* pFindItemLike(const CItemDescription& item) const noexcept;
  // As pGetItemByNameOrNumber, for an item in use only (else 71036).
  CSourceItem& pFindItemWithValue(const std::u16string& text) const;
  // The description of the item of the name or rank, null when none.
  const CItemDescription* pGetItemDescriptionByName(const std::u16string& name) const noexcept;
  const CItemDescription* pGetItemDescriptionAt(uint32_t n) const noexcept;
  // The item taken when none is named: the automatic identifier, else the
  // first key that is no composite, else the first item that is neither a
  // memo nor a composite key, else the first item; null without items.
  CSourceItem* pChooseDefaultItem() const noexcept;
  // Whether a composite key of the name exists.
  bool bHasCompositeKey(const std::u16string& name) const noexcept;
  // The element (1 to the dimension, -1 the item) of the item of the
  // 1-based number; -1 on an array gives every element as text, joined by
  // the separator (a tab when empty). A number past the items raises 71037.
  void nGetItemArrayValue(int32_t number, int32_t element, const std::u16string& separator, CTypedValue* out);
  // The memo mode of a memo item by name or number (71028 for any other).
  uint32_t nGetMemoState(const std::u16string& nameOrNumber) const;
  // The memo of a memo item loaded into the working record (null when the
  // record has none); given back, the record keeps it marked loaded; every
  // memo of the working record given back and read again.
  IRecordMemo* pLoadItemMemo(const CSourceMemoItem& item);
  void ReleaseItemMemo(const CSourceMemoItem& item);
  void RefreshMemos();
  // The item of the 1-based number; one past the items raises 71037.
  CSourceItem& CheckedItem(int32_t number) const;
  // The element of the item (-1 the item itself), failing as it reports.
  static void ReadItemElement(CSourceItem& item, int32_t element, CTypedValue* out);
  // The element of the item of the 1-based number as text: empty (8-bit)
  // when the current record has no value for it; wide texts as they are,
  // byte blocks as bytes, anything else as 8-bit text. An 8-bit text item
  // whose padding option (item option 15) is 2 loses its trailing spaces;
  // another non-zero option pads it with spaces to its size less one.
  void wGetItemText(CTypedValue* out, int32_t number, int32_t element);
  // The current record as one text (RecordText; empty separators are
  // tabs): wide with bit 0 of the options, else 8-bit.
  void GetRecordAsText(CTypedValue* out, const std::u16string& itemSeparator,
                       const std::u16string& elementSeparator, uint32_t options);
  // The item options the settings keep for the item (the file's until the
  // item has its own): option 0, option 15 (the padding of 8-bit texts),
  // by description or by 0-based rank (0 past the items). Option 0 is the
  // file's without an item, and 0 for an item that is no key refusing
  // duplicates.
  int32_t nGetItemOption0(const CItemDescription* item) const;
  int32_t nGetItemOption0At(uint32_t n) const;
  int32_t nGetItemOption15(const CItemDescription& item) const;
  int32_t nGetItemOption15At(uint32_t n) const;
  // The file-level memo mode; the mode of every memo item of the current
  // record; a file-level setting stored (the previous value answered).
  uint32_t nGetFileMemoMode() const;
  void SetAllMemoModes(uint32_t mode);
  // True unless the file-level memo mode and that of each memo item of the
  // description are 1000: a local file opens its memo file for the source.
  bool bUsesMemos() const noexcept override;
  int32_t nSetFileSetting(uint32_t setting, int32_t value);
  // Whether the file's 8-bit texts take the padding option (the
  // description's option bit 27; false without a description).
  bool bUsesTextPadding() const noexcept;

  // The key bytes of a value the language holds, built by the key item's
  // own object (for a prefix, an 8-bit text unpadded); a value that does
  // not convert raises 71051.
  std::vector<uint8_t> KeyValueOf(const CItemDescription& key, const CTypedValue& value, bool prefix = false) const;
  // The key bytes of values for a key item: a composite key from the
  // values of its first parts, any other item from the first value (none:
  // the empty value). A NULL value raises 72339. By name (or number; the
  // item becomes the item named last) an item that is no key raises
  // 71027; by 0-based rank one past the items raises 71037.
  std::vector<uint8_t> BuildKeyValue(const CSourceItem& key, const std::vector<CTypedValue>& values) const;
  std::vector<uint8_t> BuildKeyValueByName(const std::u16string& name, const std::vector<CTypedValue>& values) const;
  std::vector<uint8_t> BuildKeyValueAt(uint32_t n, const std::vector<CTypedValue>& values) const;
  // The entries of a key between two values, the key named (or numbered)
  // or of 0-based rank, checked as BuildKeyValueByName and BuildKeyValueAt
  // check it.
  int64_t wCountBetweenByName(const std::u16string& name, const CTypedValue& lower, const CTypedValue& upper);
  int64_t wCountBetweenAt(uint32_t n, const CTypedValue& lower, const CTypedValue& upper);
  // Two values of the item compared in the order of its key: negative, 0
  // or positive (a collated text through its collation).
  int32_t nCompareItemValues(const CItemDescription& item, const CTypedValue& first, const CTypedValue& second) const;
  // The bytes of a stored value of the item: a wide text's characters
  // before its zero (at most the item's), twice, else the item's size.
  static uint32_t nGetValueLength(const CItemDescription& item, const uint8_t* value) noexcept;

  // What the items need of their data source.
  uint32_t nGetPhysicalKind() const noexcept override;
  const std::u16string& FileName() const noexcept override { return LogicalName(); }
  IPositionSource* pCloneSource(CCloneMap& map) override { return pDuplicate(map); }
  const CFileDescription* pGetFileDescription() const noexcept override;
  CRecordBuffer* pGetCurrentRecord() const noexcept override { return pGetCurrentRecordBuffer(); }
  IRecordMemo* pLoadMemo(CRecordBuffer& record, const CItemDescription& item) override;
  uint32_t nGetMemoModeOf(const CItemDescription& item) noexcept override;
  void* pGetOwningContext() noexcept override { return pGetContext(); }
  uint32_t nStoreMemoMode(const CItemDescription& item, uint32_t mode) override;
  int32_t nGetTextPaddingOf(const CItemDescription& item) const noexcept override;

  bool bIsOut() const noexcept override { return m_out; }
  bool bIsFound() const noexcept override { return m_found; }
  // Out: the source stands on no record; found: its last move or search
  // met what it looked for.
  void SetOut(bool out) noexcept override { m_out = out; }
  void SetFound(bool found) noexcept override { m_found = found; }
  CSourceItem* pGetLastItem() const noexcept override { return m_pLastItem.load(std::memory_order_relaxed); }
  // The base state, then the file's (version 2, the flags, the base state;
  // with flag 0x01 the low byte of the open mode, whether the mode
  // follows the file (32 bits) and the working record's number; with flag
  // 0x02 the working record, its memos loaded first unless flag 0x80,
  // or one byte 0 without one). Reading takes a working record only of
  // the source's own layout; it becomes the record read last too.
  bool WriteState(CBinaryStream& stream, uint32_t flags) override;
  bool ReadState(CBinaryStream& stream) override;
  CRecordBuffer* pGetReadImage() const noexcept { return m_pReadImage; }
  // The record number of the record last read (-1: none).
  int64_t wGetCurrentRecordNumber() const noexcept override;

  // The current key and its browse direction; an empty name keeps the key.
  void SetCurrentKey(const char16_t* keyName, int32_t browseMode);
  // Whether the name is that of a key item of the file.
  bool bIsKey(const char16_t* keyName) const;
  // The current key's name, null without one.
  const char16_t* pszGetCurrentKeyName() const noexcept;
  // The key a walk named by the key given takes: that one, or for no name
  // on a filtered file the filter's key.
  virtual const char16_t* pszWalkedKey(const std::u16string& key) const;
  // The current key's item, null without one.
  const CItemDescription* pGetKeyItem() const override;
  // The current key's name while a filter is in force on it, else empty.
  std::u16string pszCopyKeyName() const;

  // Reads by number (0: the current record); false when no active record
  // was read: the source is then out.
  bool bReadRecord(int64_t recordNumber, uint64_t options, uint32_t lockMode, bool commit);
  // The same, answering whether the source stands on a record after it.
  bool bReadRecordByNumber(int64_t recordNumber, uint64_t options, uint32_t lockMode, bool commit);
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
  virtual bool bReadInRecordOrder(uint32_t walk, int64_t count, uint64_t options);
  // Where the current record lies along the key (or, for an item that is
  // no key, among the record numbers) in thousandths of the file, with the
  // tree's precision (1040-1042); no name: the current key, if any. A key
  // never placed raises 71025.
  int32_t nGetCurrentPosition(const char16_t* keyName, uint32_t precision);
  // Reads the record at that place (1-1000); false, out, when none is there.
  bool bSetPosition(const char16_t* keyName, uint32_t perMille, uint32_t precision, uint64_t options);
  // Makes the key current and places it on the entry of the current
  // record; without a name, option 0x80000000 takes the default key.
  void ChangeKey(const char16_t* keyName, uint64_t options);
  // Where a skip starts: the current entry, the first or the last one.
  enum : uint32_t { kSkipFromCurrent = 0, kSkipFromFirst = 2, kSkipFromLast = 3 };
  // Moves by count accepted records on the key from the start (another
  // start type is the current entry); count answers the records passed.
  bool bSkip(const char16_t* keyName, int64_t* count, uint32_t startType = kSkipFromCurrent);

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
  // Puts the filter scan back in force after a deactivation, its key the
  // current one: false without a scan.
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
  // becomes the scan's key, except in keep-key mode. Without a scan in
  // force, first and last go on (true), next and previous do not.
  bool bPositionFilterScan(uint32_t direction, int32_t* key);
  // Deactivating keeps the filter key, which activating every key (null,
  // empty or "*") takes back as the filter and current key.
  void ActivateFilter(const char16_t* keyName);
  void DeactivateFilter(const char16_t* keyName);
  // Removing a filter scan returns to the default key, ascending.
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
  virtual bool bAddRecord(uint32_t options);
  virtual bool bModifyRecord(int64_t recordNumber, uint32_t options);
  bool bModifyAt(int64_t recordNumber, uint32_t options);
  // With option 0x10000 the links do not refuse the deletion.
  virtual bool bDeleteAt(int64_t recordNumber, uint32_t options = 0);
  bool bCross(int64_t recordNumber);
  // With option 0x10000 the links do not refuse the cross-out.
  virtual bool bCrossAt(int64_t recordNumber, uint32_t options = 0);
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
  // with kRestoreFilter puts back the filter saved with it. Saved with
  // kSaveRecordImages, the restore gives the working record and the read
  // image back as they were, unsaved values included.
  std::unique_ptr<CFilePosition> pSavePosition(const char16_t* keyName, uint32_t options = 0);
  void RestorePosition(const CFilePosition* position, uint64_t options = 0);
  // A saved position that a provider file also marks with its own
  // bookmark, given back by FreePosition.
  std::unique_ptr<CFilePosition> pSaveMarkedPosition(const char16_t* keyName, uint32_t options = 0);
  // Gives the provider's bookmark of the position back (none left after).
  void FreePosition(CFilePosition& position);
  // The order of two positions of this source: a provider file compares
  // its bookmarks (1 when either holds none); any other kind orders them
  // by their records.
  int32_t nComparePositions(const CFilePosition& first, const CFilePosition& second);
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

  // Copies of record buffers (null: the working record) with the flags of
  // CRecordBuffer::CopyFrom; buffers of another layout raise an error. The
  // clone has one reference for the caller.
  void CopyRecordBuffer(CRecordBuffer* destination, const CRecordBuffer* source, uint32_t flags);
  CRecordBuffer* pCloneRecordBuffer(const CRecordBuffer* record, uint32_t flags) const;
  // The working record of the other source, when it answers to the same
  // alias, copied whole into this one's with its number; answers the
  // other's working record (null when none was copied).
  CRecordBuffer* pCopyCurrentRecordFrom(const CFileDataSource& other);
  // The value of the other source's item in its record (null: its working
  // record) copied into this source's item in the record (null: the
  // working record): memo to memo, read from the other's memo file when
  // it is not loaded yet (a memo that cannot be taken raises 71051); any
  // other item element by element as far as both reach.
  void nCopyItemValue(CFileDataSource& other, const CItemDescription& item, CRecordBuffer* record,
                      const CItemDescription& otherItem, CRecordBuffer* otherRecord);

  // Forms that never throw: a failure fills the error object (when given)
  // with the number the language sees, and answers 0 (null).
  CRecordBuffer* pCloneRecordBufferSafe(uint32_t mode, const CRecordBuffer* record, CXError* error);
  bool bReadByKeySafe(const char16_t* keyName, uint32_t walk, int64_t count, uint64_t options, CXError* error);
  bool bReadRecordSafe(int64_t recordNumber, uint64_t options, CXError* error);
  bool bAddRecordFromSafe(const CRecordBuffer& record, uint32_t mode, CXError* error);
  bool bModifyRecordFromSafe(const CRecordBuffer& record, const CRecordBuffer* readImage, uint32_t mode,
                             CXError* error);
  bool bDeleteRecordSafe(const CRecordBuffer& record, uint32_t mode, CXError* error);
  // A new record of the file's layout, standing on no record (one
  // reference for the caller).
  CRecordBuffer* pCreateRecordBufferSafe(CXError* error);
  // pszFilterCondition: 1 with the key it walks on in key (when given).
  int32_t nFilterConditionSafe(const char16_t* condition, std::u16string* key, CXError* error);

  // A copy sharing the physical file, standing where this one stands; its
  // items keep the enabled words and search states of this one's.
  CFileDataSource* pDuplicate(CCloneMap& map) override;
  // The file-level state of the other copied into this source: the same
  // physical file, description, records, keys, filters and positions.
  void CopyFileStateFrom(CFileDataSource& other, CCloneMap& map);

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
  // The provider file attached, told who calls; null for another kind.
  CProviderFile* pProvider() const;
  // The working record names no memo of the file: a file made anew holds
  // none of those its addresses named.
  virtual void ClearMemoAddresses() noexcept;

 private:
  // A key's walk with its bounds (filtered: the bounds are in force).
  using SKeyState = SKeyBrowse;
  struct SRecordNumberSet {
    std::unordered_set<int64_t> members;
    std::vector<int64_t> order;
  };

  CLocalFile& LocalFile() const;
  // The file of any kind, for the operations that every kind offers; the
  // local file alone for the locks and trees that only it keeps.
  CPhysicalFile& File() const;
  CLocalFile* pLocal() const noexcept;
  // The file that makes the memos of the records (null: a kind whose
  // records hold none).
  IRecordFile* pRecordFile() const noexcept;
  // The record a saved position stands on again, its key's browse with it.
  int64_t RestoredRecord(const CFilePosition& position, uint64_t options);
  // The key rank of a name (null or empty: the current key, else the
  // default key); -1 when it names no key.
  int32_t nResolveKey(const char16_t* keyName) const;
  int32_t nKeyRank(const CItemDescription* item) const;
  // The key rank of the item named (its name or number), kNoKey for an
  // item that is no key; an unknown name raises 71036.
  int32_t nItemKeyRank(const char16_t* itemName) const;
  // The key a place along the name goes by: the key named, or with none
  // named the current key; -1 for the order of the records (an item that
  // is no key, or no current key). A name that is no item raises 71036.
  int32_t nPlaceKey(const char16_t* keyName) const;
  // The record at the per-mille value on the key (-1: in record order),
  // the key's walk put there; -1 when there is none.
  int64_t llPerMilleRecord(int32_t key, uint32_t perMille, uint32_t precision, uint64_t options);
  // The key a condition filter walks on: the first item the condition
  // compares when it is a key, else the current (or default) key; the
  // ranges of that item the condition keeps become the filter scan.
  // Answers the key, -1 for a file without keys.
  int32_t FilterByCondition(const SFilterCondition& condition);
  // The ranges (stored values) as the key's images, in the file's form;
  // empty when the file keeps no ranges.
  std::vector<SKeyRange> KeyRangesOf(const CItemDescription& key, const std::vector<SValueRange>& ranges);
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
  // With the filter scan of the place still in force, the walk goes on
  // from the scan's range the place was in.
  void RestoreScanPlace(const CFilePosition::SFilter& filter);
  // The row bytes of the record-number slot, checked to lie in the row.
  uint32_t nSlotOffsetIn(const CRecordBuffer& row) const;
  // The core of the keyed reads: the count-th accepted record.
  bool ReadOnKeyCore(int32_t key, uint32_t walk, int64_t count, uint64_t options);
  bool bReadAccepted(int32_t key, uint32_t walk, uint32_t move, bool filtersOn, bool wantRecord);
  // The engine pumps the user interface's waiting messages when it is due.
  void LetInterfaceRun() noexcept;
  // The search on the key that both entries share.
  bool SearchCore(int32_t key, const uint8_t* value, int32_t length, uint64_t options, bool generic);
  // The number of value bytes the file compares in a search on a key.
  int32_t nCompareLength(uint32_t key, const uint8_t* value, int32_t length) const;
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
  // A record added while an item ignores its memos names no chain for it:
  // the address the image still holds may be another record's.
  void ClearIgnoredMemoAddresses(CRecordBuffer& record) const;
  void RequireWriteAccess(uint32_t location) const;
  void CheckForcedIdentifier(uint32_t options, uint32_t location) const;
  uint32_t nSetModifyOptions(const SRecordSetOperation& operation) const;
  // Marks the working record and the read image deleted (else crossed
  // out) when they hold the record.
  void MarkCurrentRecord(int64_t recordNumber, bool deleted) noexcept;
  // The working record and the read image of the layout, standing on no
  // record; nothing changes when one cannot be made.
  void CreateRecordBuffers(const CFileDescription& description, IRecordFile* file);
  // Takes the file and resets what stood on the one before, items
  // included; answers the file's description.
  const CFileDescription* pResetForFile(CPhysicalFile* file, uint32_t openFlags);
  // The items of the file's description and its keys' search states.
  void CreateFileItems(CPhysicalFile& file);
  void CreateItems(const CFileDescription& description);
  void ReleaseItems() noexcept;
  // Each key's browse keeps the value it searched in its key item's search
  // state (none when the item has no state or is gone).
  void BindKeySearchStates() noexcept;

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

  // Record buffers (FileDataSourceRecordBuffers.cpp).
 public:
  // The record the program sees: the override buffer while one is set,
  // else the working record.
  CRecordBuffer* pGetCurrentRecordBuffer() const noexcept;
  // The working record, the read image, and the conflict versions as
  // read, in the file and to write.
  CRecordBuffer* pGetRecordImage(uint32_t index) const noexcept override;
  CRecordBuffer* pGetOverrideBuffer() const noexcept { return m_pOverrideBuffer; }
  // Holds one reference to the buffer, in place of the override before.
  void SetOverrideBuffer(CRecordBuffer* buffer) noexcept;
  // The buffer (null: none) becomes the working record; answers what the
  // release of the one before answered.
  uint32_t pReplaceRecordBuffer(CRecordBuffer* buffer) noexcept;
  // The record read, held as override, goes into the working record (with
  // its memos) and the read image, and the override is dropped. A record
  // marked deleted gives only its number and fixed part unless full.
  void CommitReadBuffer(bool full);
  void CopyIntoWorkingRecord(const CRecordBuffer& buffer);
  // Copies and clones between buffers of one layout (72133 otherwise),
  // with the copy modes of the record buffers.
  static void CopyRecordBuffer(const CRecordBuffer& source, CRecordBuffer& destination, uint32_t mode);
  static CRecordBuffer* pCloneRecordBuffer(const CRecordBuffer& source, uint32_t mode);

  // The three versions of a record after a modification conflict: as
  // read (2010), as in the file now (2011) and as it was to be written
  // (2012). Each is a copy with its memos.
  void SetConflictVersions(const CRecordBuffer* asRead, const CRecordBuffer& inFile, const CRecordBuffer& toWrite);
  // The version in the file, with its memos loaded; answers the memo
  // items loaded.
  uint32_t SetConflictFileRecord(const CRecordBuffer& record);
  // A version in the file made afresh for the layout, numbered as the record.
  void SetConflictFileRecordNumber(const CRecordBuffer& record);
  CRecordBuffer* pGetConflictFileRecord() const noexcept { return m_pConflictFileRecord; }
  // The item's value (its element from 1, -1 the whole item) in the
  // version of the code; out stays as it is for another code or a version
  // not there, a binary memo reads as the empty text. False when the item
  // cannot read it.
  bool bGetConflictItemValue(CTypedValue& out, const std::u16string& itemName, int32_t element, uint32_t code);
  // The item's value in a record of the file's layout, the record standing
  // in for the current one meanwhile.
  bool bGetItemValueIn(CSourceItem& item, CRecordBuffer& record, CTypedValue& out, int32_t element);
  // The record state (1 active, 2 crossed out, 4 deleted) of the version
  // into out; the version, or null (out left as it was) when there is none.
  CRecordBuffer* pGetConflictRecord(uint32_t* state, uint32_t code) override;
  // The memo of every memo item loaded into the buffer from the memo
  // file; answers the memo items.
  uint32_t LoadMemos(CRecordBuffer& buffer);

  // The stamp of the current record stored at this source's place in the
  // list (its logical name, case and accents ignored) plus base; 0, and
  // nothing stored, when the list does not hold it.
  int32_t nStoreRecordStamp(const std::vector<CDataSource*>& sources, std::vector<uint64_t>& stamps, uint32_t base);

  // Requests handed on to the physical file (FileDataSourceFileRequests.cpp):
  // the notice that the source leaves it; whether the record number is not
  // below the file's total of records (false when that cannot be read);
  // whether its data stream is open (false without a file); every record
  // of the file deleted, its indexes, memos and full-text indexes emptied
  // (the source then stands nowhere); an item's value in a record read by
  // number, false when no active record is there.
  uint32_t nFileRequestA(uint32_t option);
  bool nFileRequestB(int64_t recordNumber) noexcept;
  bool bHasDataStream() const noexcept;
  void DeleteAllRecords();
  bool bGetItemValueOfRecord(const std::u16string& itemName, int64_t recordNumber, CTypedValue& out);
  bool bCheckKeyValue(const CItemDescription& key, const uint8_t* value, int32_t length, int64_t minimum,
                      int64_t maximum, bool* found) override;
  // The object and its working record (with its memos).
  uint32_t nGetMemorySize() const noexcept override;
  int32_t nKeyQuery(const std::u16string& itemName) override;
  // The tests of the key's entry (the key named, null or empty: the
  // current one): found when it starts with the value searched last and
  // lies inside the key's range, out when the key is filtered and the
  // entry lies outside it. Answers out.
  bool bCheckRecord(const char16_t* keyName);

  // The open mode of the source (FileDataSourceOpenMode.cpp): the access
  // word it asked for (0: none given), which follows the physical file's
  // own mode at the next open while the follow mark is set. Open options:
  // kOpenTakeFileMode takes the mode from the file and sets the mark,
  // kOpenWithoutFiles only gives the password and keeps the mode.
  // kOpenKeepFile (DataSource.h) keeps a physical file already attached.
  static constexpr uint32_t kOpenTakeFileMode = 0x40000000;
  static constexpr uint32_t kOpenWithoutFiles = 0x80000000;
  void Open(uint32_t mode, uint32_t options, const std::u16string& password) override;
  void CreateIfMissing(uint32_t mode, const std::u16string& password) override;
  // The file made anew, empty; the source then stands nowhere.
  void Create(uint32_t mode, const std::u16string& password) override;
  // The file opened for the mode when it serves less; the source's mode
  // then becomes the file's when the mark is set or keep is not asked,
  // and the mark takes keep.
  void ChangeOpenMode(uint32_t mode, bool keep);
  // False when the open in force serves the mode asked (the source's mode
  // adjusted to it), true when the file is to be opened again.
  bool bNegotiateOpenMode(uint32_t requested, bool temporary) override;
  uint32_t nGetOpenMode() const noexcept { return m_nOpenMode; }
  bool bModeFollowsFile() const noexcept { return m_bModeFollowsFile; }

  // Closing and opening again (FileDataSourceClose.cpp). Close gives the
  // physical file back (option 1 first resets the keys, the filter and
  // the searches); the items, the description and the record in the
  // buffers stay, and what needs the file again takes it by the logical
  // name. Nothing happens to a source already closed.
  void Close(uint32_t option);
  void CloseForReopen(uint32_t option) { Close(option); }
  // The reset of option 1 (none for 0 or without a file): every key
  // stands nowhere and loses its bounds, the filter goes, the source is
  // out; answers the file's closing notice.
  uint32_t ResetAfterClose(uint32_t option, CPhysicalFile* file);
  bool bIsClosed() const noexcept { return !pGetPhysicalFile(); }
  // The physical file of the logical name taken from the engine core for
  // the mode (0: the source's, else read and write) and attached in place
  // of the one before; with openFiles its files are opened too.
  void OpenPhysicalFile(const std::u16string& password, uint32_t mode, bool openFiles);
  // The lazy open of the operations that take the file again: a closed
  // source takes it, with its settings' password, and opens its files for
  // the mode (0: the source's).
  void OpenFileLazily(uint32_t mode);
  void OpenPhysicalFileIfClosed() override;

  // The full-text index objects opened on the file, kept until cleanup
  // (FileDataSourceFullTextIndexes.cpp). Opening answers the object kept
  // for the same index name (case ignored), option text and value, else
  // the file's, kept; one reference for the caller. Null for an owner
  // named that is not this source, or an index the file lacks.
  CFullTextIndexObject* pOpenFullTextIndex(const std::u16string& owner, const std::u16string& indexName,
                                           const std::u16string& optionText, int32_t value);
  // The first object kept whose name is the one given (case counts); no
  // reference added.
  CFullTextIndexObject* pFindFullTextIndex(const std::u16string& name) const;
  const CFullTextIndexSlots& FullTextIndexes() const noexcept { return m_fullTextIndexes; }
  // The other's objects, each copied once per map, at their slots.
  void CopyFullTextIndexesFrom(const CFileDataSource& other, CCloneMap& map);

 private:
  CRecordBuffer* pConflictVersion(uint32_t code) const noexcept;
  void ReleaseConflictVersions() noexcept;
  void ReleaseRecordBuffers() noexcept;

  // The physical file's access word while it is open, else 0.
  uint32_t nPhysicalMode() const noexcept;
  // The file taken when none is attached and made by the code; the
  // source's mode then follows the file's (a failure closes the source).
  void MakeFile(uint32_t mode, const std::u16string& password, const std::function<void()>& make);
  // The source stands on no record and no key entry.
  void ForgetRecords();
  // The file in place of the one before: the buffers and the items stay
  // when the new file has the same description (the buffers then move to
  // it), else the source attaches it and keeps its record's values.
  void ReplacePhysicalFile(CPhysicalFile* file);
  // A file that comes back with another description: the items are made
  // again and the working record and the read image keep the values of
  // the items both descriptions have.
  void AttachChangedDescription(CPhysicalFile* file);
  void GiveBackPhysicalFile();
  // What is bound to the file object itself goes with it: the locks, the
  // memos of the buffers, the stand-in and conflict records, the
  // full-text search.
  void ReleaseFileBoundState() noexcept;

  uint32_t m_nOpenMode = 0;
  bool m_bModeFollowsFile = true;
  uint32_t m_nClosedFileKind = 0;  // the physical kind of the file given back
  CFullTextIndexSlots m_fullTextIndexes;
  CRecordBuffer* m_pOverrideBuffer = nullptr;
  CRecordBuffer* m_pConflictReadRecord = nullptr;
  CRecordBuffer* m_pConflictFileRecord = nullptr;
  CRecordBuffer* m_pConflictWrittenRecord = nullptr;
  // The links of the file as the core's links stood at their generation.
  struct SLinksKept {
    uint32_t generation = 0;
    std::u16string file;
    std::shared_ptr<const std::vector<CAnalysisLink>> links;
  } m_linksKept;
 public:
  // The links that join the file to another (the core's LinksOfFile), kept
  // between writes until the program declares a link or the analysis
  // changes.
  std::shared_ptr<const std::vector<CAnalysisLink>> pLinksOfFile();
  // The context's calls on the data file (FileDataSourceContextCalls.cpp).
  int32_t nGetPositionFraction(int32_t* out, const char16_t* key, uint32_t scale, uint32_t extra) override;
  void SendBinaryMemoText(const std::u16string& item, const std::u16string* text) override;
  bool ReadMemoPart(const std::u16string& item, int64_t record, uint32_t first, uint32_t second, uint32_t third,
                    CTypedValue* out) override;
  // The memo of the item in the record of the number (0 or the current
  // one: the record buffer's) as a value, the file left where it stands;
  // false for a record past the end or not active.
  bool bReadMemoOfRecord(CSourceMemoItem& memo, int64_t record, CTypedValue* out);
  // What the record level and the engine ask of every kind, answered from
  // the file's items and records (FileDataSourceRecordAccess.cpp).
  CSourceItem* pGetItemValue(const std::u16string& name) override { return pFindItem(name); }
  CSourceItem* pGetItemValueQualified(const std::u16string& name, const std::u16string& table) override {
    return pFindItemQualified(name, table);
  }
  CSourceItem* pGetDefaultKeyItemValue() override { return pGetDefaultKeyItem(); }
  CSourceItem* pGetItemValueAt(uint32_t n) override;
  bool bIsDirectTable() const noexcept override { return true; }
  bool bGetItemValueOfRecordEx(const std::u16string& itemName, int64_t recordNumber, CTypedValue& out) override;
  bool bIsOrderServedByKey(const std::vector<std::u16string>& sortItems, int32_t* order) const override;
  // SetCurrentKey ascending (a name that is no key raises as it does);
  // answers 1.
  int32_t nSetKeyAndScan(const char16_t* keyName) override;
  bool bIsUpdatable() const noexcept override { return true; }
  uint32_t nGetItemCount() const noexcept override { return nGetSourceItemCount(); }
  // 1000 for an item that is no memo, or past the items.
  uint32_t nGetMemoMode(uint32_t n) noexcept override;
  bool bDelete(int64_t recordNumber) override;
  bool bModify(int64_t recordNumber, uint32_t options) override;
  const CItemDescription* pGetKeyItemDescription(uint32_t n) const noexcept override;
  // The working record and the read image made again for the new layout,
  // each keeping the values of the items of the same name that convert to
  // their new types (FileDataSourceRebind.cpp).
  void RebindRecordBuffers(const CFileDescription* before, const CFileDescription* after) override;
};


// Kind 2: the variant for tables reached through an access provider.
class CProviderFileDataSource final : public CFileDataSource {
 public:
  CProviderFileDataSource(CEngineCore& core, const std::u16string& logicalName, const CFileSettings& settings)
      : CFileDataSource(core, kSourceProviderFile, logicalName, settings) {}
  // Whether the table keeps its items in the provider's own binary form.
  bool bIsItemBinary() const noexcept override;

 protected:
  // The provider keeps the memos of its table: the record image stays.
  void ClearMemoAddresses() noexcept override {}
};
