#pragma once
// CLocalFile: the physical file of a table kept in local files. Its data
// file lies at the file's name followed by the description's extension,
// its index file (one tree per key) at the name followed by ".ndx", its
// memo file (the values of its text memo items) at the name followed by
// ".mmo", its full-text file (one tree per full-text index) at the name
// followed by ".ftx". Every write stores the changed memos anew and frees the chains
// they replace once the record is written; a failed write frees the new
// chains again. The memo file opens with a source that uses memos, else
// the first time a memo is read, written or freed.
#include <cstdint>
#include <memory>
#include <string>
#include <functional>
#include <vector>

#include "database/localfile/DataFile.h"
#include "database/localfile/KeyBrowse.h"
#include "database/localfile/LocalFileFullText.h"
#include "database/localfile/LocalFileKeys.h"
#include "database/localfile/LocalRecordStore.h"
#include "database/localfile/MemoFile.h"
#include "database/localfile/PhysicalFile.h"
#include "database/localfile/RecordLocks.h"
#include "database/records/RecordMemo.h"

// A memo value's chain in the memo file; an object memo's also names its
// info chain.
struct SMemoChain {
  int64_t address = -1;
  bool binary = false;
};

class CBinaryMemo;
class CItemDescription;
struct CKeyCursor;
class CKeySorter;
class CProgressGauge;
class CReindexProgress;

// Options of Reindex.
enum : uint32_t {
  kReindexCompact = 0x1,        // the active records moved down into the holes during the first key's scan
  kReindexNoStatistics = 0x2,   // the trees built without their key statistics
  kReindexNoRecount = 0x100,    // the counters and free chain not recounted first
  kReindexMemoCheck = 0x40,     // the memo free lists repaired, every record's memo chains checked
  kReindexStoreCollation = 0x80, // the engine's current collation code stored in the data file's header
  kReindexFullTextOnly = 0x200, // alone: only the full-text indexes
};

// Selectors of nGetRecordCount besides the kState* bits.
enum : uint32_t {
  kCountEveryState = 0x08,
  kCountInIndexes = 0x10,
  kCountOutOfIndexes = 0x20,
};

// Directions of the walks.
enum : uint32_t {
  kStepFirst = 0,
  kStepLast = 1,
  kStepNext = 2,
  kStepPrevious = 3,
  kStepCurrent = 4,
};

// Options of ReadSeek.
enum : uint32_t {
  kSeekForward = 0x2,     // from the first entry on (else backward from the last)
  kSeekGeneric = 0x1000,  // the entries that start with the value (else the whole key)
};

class CMemoFile;

// A new memo of the item kind (an object memo for kind 13, else a text
// memo) and a memo read back from a record's stream form, kept in the
// memo file (none: in memory only).
IRecordMemo* pNewRecordMemo(uint32_t itemKind, CMemoFile* file) noexcept;
IRecordMemo* pReadStreamMemo(CBinaryStream& stream, CMemoFile* file) noexcept;

class CLocalFile final : public CPhysicalFile, public IRecordFile {
 public:
  CLocalFile(const std::u16string& path, int32_t kind);
  ~CLocalFile() override;

  void Initialize(CFileDescription* description) override;
  bool bIsOpen() const override;
  void Create(const SCreationParameters& parameters) override;
  void CreateIfNotExists(const SCreationParameters& parameters) override;
  void CreateWithPassword(const char16_t* password) override;
  void ResetFiles() override;
  using CPhysicalFile::Open;
  void Open(IRecordImages* source, uint32_t access, const char16_t* password, uint32_t flags) override;
  void Close() override;
  bool bIsRecordCountWithin(int64_t number) override;
  // The header's answers, from the open data file or, when it is closed,
  // from its header read for the question alone.
  uint32_t nGetFileHeaderValue() override;
  bool bGetPasswordFlag(bool* isProtected, CXError& error) override;
  bool bGetStructureGeneration(uint32_t* generation, CXError& error) override;
  bool bGetIdentificationName1(std::u16string* value, CXError& error) override;
  bool bGetIdentificationName2(std::u16string* value, CXError& error) override;

  CRecordBuffer* ReadRecord(int64_t recordNumber, CRecordBuffer* buffer) override;
  // The record on disk before it is written over (a blank image, created
  // set, for one past the file's end; the caller releases it). With the
  // name of a source that refuses concurrent changes, a disk record that
  // another writer changed since previous was read (current stands in for
  // a previous image that is deleted) raises 70408 with the items that
  // differ.
  CRecordBuffer* ReadOldRecord(int64_t recordNumber, const CRecordBuffer& previous, const CRecordBuffer* current,
                               const std::u16string* checkingSource, bool* created);
  void AddRecord(CRecordBuffer& buffer, uint32_t options) override;
  void WriteRecord(CRecordBuffer& buffer, int64_t recordNumber, uint32_t options) override;
  void DeleteRecord(CRecordBuffer& buffer, uint32_t options = 0) override;
  void CrossRecord(CRecordBuffer& buffer, uint32_t options) override;
  void RestoreRecord(CRecordBuffer& buffer) override;
  void FreeCrossedRecords() override;
  uint32_t GetRecordState(int64_t recordNumber) override;
  // Records whose memo slots make memo values of this file.
  CRecordBuffer* pCreateDefaultRecord() override;
  IRecordMemo* pCreateMemo(uint32_t itemKind) noexcept override;
  IRecordMemo* pReadMemo(CBinaryStream& stream) noexcept override;
  // The memo of the item in the record's slot, read from the memo file at
  // the record's memo address when not loaded yet (the record's slots
  // must be this file's). A damaged chain raises 71404.
  // An object memo that names another record than the one read (another
  // program rewrote the record meanwhile) is read again from the address
  // the record's slot holds now, at most kMemoOwnerRetries times.
  IRecordMemo* LoadMemo(CRecordBuffer& record, const CItemDescription& item);
  // The attributes (name, comment, type, time) of the record's object memo
  // of the item, read without its content into a new value the caller
  // releases; null when the record has none.
  CBinaryMemo* LoadMemoPart(const CRecordBuffer& record, const CItemDescription& item);
  // The memo value reads and writes this file's memo file from now on.
  void AttachMemoFile(CBinaryMemo& memo) noexcept;
  static constexpr int32_t kMemoOwnerRetries = 10;
  // The records of the states selected (kState* bits, kCountEveryState
  // for all) from the counters, read again from the file first when asked.
  // kCountInIndexes stands for the active records of a file with keys,
  // every record of one without; kCountOutOfIndexes for the crossed-out
  // and deleted records of a file with keys, none of one without.
  int64_t nGetRecordCount(uint32_t selector, bool reread);
  // Rebuilds the index file from the records: every key's tree bulk-built
  // at the fill rate (a percentage), the counters recounted first. The
  // data file's progress byte is non-zero while it runs; a reindex already
  // running refuses with 71506. The files are left open or closed as they
  // were. The password opens a protected file that is not open yet.
  void Reindex(uint32_t options, CProgressGauge* gauge, uint32_t fill, const char16_t* password) override;
  // The progress byte of a reindex (0 when none runs).
  // Without a gauge the progress byte read once; with one, the byte shown
  // on it (range 0..100) and read again, at waits growing while it stands
  // still, until it is 0.
  int32_t nWaitForReindex(CProgressGauge* gauge) override;
  // Rebuilds the file into a new file set: every record that is not
  // deleted copied at its own number, the identifier range and the last
  // automatic identifier carried over, the new data, index and memo files
  // exchanged with the old ones (a failed exchange puts back what it
  // moved) and the old ones deleted. The gauge runs to 100 over the
  // records. The files are left open or closed as they were.
  void ReindexByCopy(CProgressGauge* gauge, const char16_t* password) override;
  // Exchanges the file's data, index and memo files with those of the set
  // whose data file is given and deletes the old ones, now under the other
  // set's names; a failed exchange leaves both sets as they were and
  // deletes the other. The file is closed for the exchange and opened
  // again when it was open.
  void SwapFiles(const std::u16string& newDataPath, const char16_t* password);
  // Brings the file (closed) to the description: the plan's marks are
  // filled by comparing it with the file's, then the records are rewritten
  // into a new file set when they are stored otherwise, else the file is
  // updated in place. With keepBackup the converted set is made at the
  // plan's new base and the file stays as it was. The file is closed
  // afterwards.
  void ConvertStructure(CFileDescription* description, CStructureChange& plan, CProgressGauge* gauge) override;
  // Rewrites the file into a new file set made with the description under
  // the plan's final password: every record that is not deleted written at
  // its own number, its values carried by item name and converted to the
  // new items' types (an item the description no longer has is dropped, a
  // new one starts empty), the identifier range and the last automatic
  // identifier carried over. The old password opens the file for the copy.
  // Without keepBackup the new set is exchanged with the old one as a
  // reindex by copy does; with it the new set is made at the new base and
  // the old one stays. A failure deletes the new set and leaves the old one
  // whole.
  void ConvertByCopy(CFileDescription* description, const CStructureChange& plan, CProgressGauge* gauge);
  // The records left where they are: the data file's header takes the new
  // description and the index (or full text) is built anew when the plan
  // says so (an index file the description no longer needs is deleted). A
  // failure before the header is written changes nothing.
  void UpdateStructureInPlace(CFileDescription* description, const CStructureChange& plan, CProgressGauge* gauge);
  // The data file, the index file (when there are keys) and the memo file
  // (when there are memo items) copied to the base, over files there; a
  // failed copy deletes the copies made. The full-text file is not copied.
  void CopyFiles(const std::u16string& baseName, const std::u16string& dataExtension) override;
  // The local data file keeps no filter of its own, and its physical-file
  // lock operations change nothing: the locks are held for their data
  // sources by the calls below.
  void ActivateFilterOnKey(const void*, const CItemDescription&) override {}
  void DeactivateFilterOnKey(const void*, const CItemDescription&) override {}
  int32_t nLockFile(uint32_t, uint32_t) override { return 0; }
  void UnlockFile(uint32_t) override {}
  int32_t nLockRecord(int64_t, uint32_t) override { return 0; }
  void UnlockRecord(int64_t) override {}
  // The locks of the owner (a data source), held against every other owner
  // of this process and every other process (CRecordLocks): a lock that
  // another holds raises 70909, as does a write (CheckRecordFree) to a
  // record or file another holds.
  void LockRecordFor(const void* owner, int64_t record);
  void UnlockRecordFor(const void* owner, int64_t record) noexcept;
  void LockFileFor(const void* owner);
  void UnlockFileFor(const void* owner) noexcept;
  void CheckRecordFree(const void* owner, int64_t record);
  void ReleaseLocksOf(const void* owner) noexcept;

  int64_t wCountRecords() override;
  bool bHasIndex(const CItemDescription& item) override;
  uint32_t nKeyCount() const override { return m_keys ? m_keys->nKeyCount() : 0; }
  const CItemDescription* pKeyItem(uint32_t rank) const override {
    return rank < nKeyCount() ? &m_keys->Item(rank) : nullptr;
  }
  // The version word of the data file's header (0 while closed).
  uint32_t nGetFileVersion() override;
  void SetNumberRange(int64_t first, int64_t last) override;
  void GetIdentifierRange(int64_t* first, int64_t* last) override;
  // The identifier range of a new replicated file, asked of the
  // replication component when its data file is made.
  void RequestReplicaRange();
  void ReserveIdentifiers(int64_t count, int64_t* first, int64_t* last) override;
  void AccessRecordStamps(int64_t recordNumber, uint16_t* counter, uint32_t* time, uint8_t* state,
                          uint32_t mode) override;

  // Closes and deletes the data file; a failed deletion is ignored.
  void DeleteFiles();
  void ClosePartFiles() noexcept;
  // An existing file about to be made anew is closed; refused as in use
  // (system error 32) while another source or another program holds it.
  void CloseUnlessHeldElsewhere();
  // The part files opened again for reading with that record key; false
  // when one of them cannot be.
  bool bReopenForReading(const uint8_t recordKey[kRecordKeySize]) noexcept;
  // Raises 72105 (index file), 72128 (full-text file) or 72103 (memo
  // file) when an open companion carries other identification names than
  // the data file: it belongs to another table.
  void CheckCompanionIdentity() const;
  // Points the data source's record images at this file, whose memos they
  // then make and read (none: detaches them, when the source lets the
  // file go).
  void AttachDataSource(IRecordImages* source, bool attach);
  // Where the streams of a file come from, as an open error tells.
  enum : uint32_t { kFilesFromHook = 1, kFilesFromDisk = 2 };
  // What the engine knows of a failed open of a part file, added to its
  // error: access denied to a file that is not read only sets bit 0 of the
  // error's extra information. File access mode 1: the files come from the
  // file access hook, whose files have no attributes to read.
  static void CompleteOpenError(const std::u16string& path, uint32_t fileAccessMode, CXError& error) noexcept;
  const std::u16string& DataPath() const noexcept { return m_dataPath; }
  const std::u16string& IndexPath() const noexcept { return m_indexPath; }
  const std::u16string& MemoPath() const noexcept { return m_memoPath; }
  // Checks one key (or, without one, the free chain and every key) against
  // the records and appends a line to the report for each fault found.
  void VerifyIndex(const CItemDescription* keyItem, std::u16string& report) override;
  // Key statistics: computed for one key (or every key) with a sample
  // size (below 1: the tree's default), and the estimates of a key range
  // given by stored values, an end absent when null, next-value flags
  // taking the successor of an end.
  void ComputeStatistics(const CItemDescription* keyItem, int32_t samples) override;
  bool bCountKeyEntries(const CItemDescription& item, int64_t* entries, int64_t* duplicates, int64_t* inRange,
                        const uint8_t* lower, uint32_t lowerLength, const uint8_t* upper, uint32_t upperLength,
                        bool lowerNext, bool upperNext) override;
  bool bHasStatistics(const CItemDescription& item);
  uint32_t nGetStatisticsStamp(const CItemDescription& item, uint32_t* writeCounter);
  // The key image of a value of the key item given in stored form, of the
  // key's length, under the file's lock; answers the number of significant
  // key bytes (at most the key's length).
  uint32_t BuildSearchKey(const CItemDescription& item, const uint8_t* value, int32_t length,
                          std::vector<uint8_t>& key);
  // Finds a value in the key's tree, the cursor left on the entry found
  // (the first of equal ones searching forward, else the last); -1 when
  // none. With convert the value is given in stored form and made a key
  // image first, searched whole when exact, else as a prefix of its
  // significant bytes; otherwise it is a key image of the length given.
  int64_t SeekKey(uint32_t key, CKeyCursor& cursor, const uint8_t* value, int32_t length, bool exact, bool convert,
                  bool forward, uint32_t mode);
  // Walks on a key (its rank) within the browse's range when it is in
  // force, first and last placing on its bounds; the record number of the
  // entry reached. No entry, or one outside the range, raises
  // CXException_EOF.
  int64_t ReadInOrder(uint32_t key, SKeyBrowse& browse, uint32_t direction) override;
  void ReadFirstInRange(uint32_t key, SKeyBrowse& browse) override;
  void ReadLastInRange(uint32_t key, SKeyBrowse& browse) override;
  // Moves over count entries in the direction; skipped counts the entries
  // passed. At the end of the range the cursor stays on the last entry
  // passed and CXException_EOF is raised.
  int64_t SkipRecords(uint32_t key, SKeyBrowse& browse, uint32_t direction, int64_t count,
                      int64_t* skipped) override;
  // Places the browse on the first entry (kSeekForward, else the last)
  // that does not come before (after) the value given in stored form,
  // nor before (after) the range's own bound; compared receives the
  // bytes a match must start with. Nothing there raises CXException_EOF.
  void ReadSeek(uint32_t key, SKeyBrowse& browse, const uint8_t* value, int32_t length, uint32_t options,
                std::vector<uint8_t>* compared) override;
  // Installs the range of a walk on the key (its rank) from bounds in
  // stored form (null: an open end), compared over their significant
  // bytes; answers the key item's name.
  std::u16string pszSetKeyRange(uint32_t key, SKeyBrowse& browse, const uint8_t* lower, int32_t lowerLength,
                                const uint8_t* upper, int32_t upperLength);
  // The same for a key item; an item that is no key of the file raises
  // 71027.
  void FilterEx(const CItemDescription& item, SKeyBrowse& browse, const uint8_t* lower, int32_t lowerLength,
                const uint8_t* upper, int32_t upperLength) override;
  // The tests of the browse's entry: whether it starts with the value
  // searched last (always, without one) and whether it lies inside the
  // range (always, without one).
  void CheckRecordItems(uint32_t key, const SKeyBrowse& browse, bool* value, bool* range) override;
  bool bInRange(uint32_t key, const SKeyBrowse& browse);
  // Counts the entries of the key value up to what decides the bounds;
  // 71027 for an item that is no key.
  int32_t nCountKeyValue(const CItemDescription& item, const uint8_t* value, int32_t length, int64_t minimum,
                         int64_t maximum, bool* found) override;
  std::vector<int64_t> RecordsWithKeyValue(const CItemDescription& item, const uint8_t* value,
                                           int32_t length) override;
  // Raises CXException_EOF for a record number outside the file.
  void GetItemValueOfRecord(const CItemDescription& item, int64_t recordNumber, CRecordBuffer* current,
                            CTypedValue& out) override;
  // The thumbnail of the record's object memo that best fits the size
  // (mode 3, 7 or 8: both sides reached, else one); an empty buffer for an
  // item without thumbnails or a record without a memo.
  void GetMemoThumbnailOfRecord(const CItemDescription& item, int64_t recordNumber, CRecordBuffer* current,
                                uint32_t mode, int32_t width, int32_t height, CTypedValue& out) override;
  // The order of two language values of the key item, as the key images
  // of their values in the item's type order them; 71051 for a value
  // that does not convert, 71027 for an item that is no key.
  int nCompareItemValues(const CItemDescription& item, const CTypedValue& a, const CTypedValue& b) override;
  int nCompareValueKeys(const CItemDescription& item, const CTypedValue& a, const CTypedValue& b);
  // The key image of a language value of the key item, as a binary value
  // (a null binary value for a null value); 71051 for a value that does
  // not convert, 71027 for an item that is no key.
  void ValueToKeyImage(CTypedValue& out, const CTypedValue& value, const CItemDescription& item);
  // Two operands of the key item compared as key images, each one given
  // in stored form made an image first when asked; the length compared is
  // that of operand A (its image's when converted).
  int nCompareKeyImages(const CItemDescription& item, const uint8_t* a, const uint8_t* b, int32_t length,
                        bool convertA, bool convertB);
  // 71027 for an item that is no key.
  int nCompareStoredValues(const CItemDescription& item, const uint8_t* a, const uint8_t* b,
                           int32_t length) override;
  // Whether a key entry lies between the bounds (significant bytes of key
  // images, empty for an open end).
  bool bKeyWithin(uint32_t key, const std::vector<uint8_t>& entry, const std::vector<uint8_t>& lower,
                  const std::vector<uint8_t>& upper) const override;
  // The order of the record's value of the key item against key bytes,
  // over their length; 71027 for an item that is no key.
  int nCompareKeyWithBytes(const CItemDescription& item, const CRecordBuffer& record, const uint8_t* bytes,
                           uint32_t length) override;
  // The order of the key item's values in two records, as its tree orders
  // them; 71027 for an item that is no key.
  int nCompareKeys(const CItemDescription& item, const CRecordBuffer& a, const CRecordBuffer& b) override;
  // Where a saved position comes back to: on a key (its rank) with the
  // browse's cursor, the saved entry or the one that took its place;
  // without one, the saved record when it is active, else the nearest
  // active record after it, else before it. CXException_EOF when there is
  // none.
  int64_t RestorePosition(int32_t key, SKeyBrowse* browse, int64_t saved) override;
  // The active record that follows the record in the walk in record
  // order (first: from the first record on; current: the record itself
  // or the next active one); CXException_EOF past either end.
  int64_t ReadInOrder(int64_t current, uint32_t direction) override;
  // The record number a step reaches in record order: first 1, last the
  // last slot, next and previous one further, -1 past either end; current
  // stays.
  int64_t nSequentialStep(int64_t current, uint32_t direction);
  // The number of record slots in the data file, free ones included.
  int64_t llGetLastRecordNumber();
  std::unique_ptr<CFullTextSearch> pCreateFullTextSearch(const std::u16string& indexName,
                                                          const std::u16string& query, bool allRequired) override;
  void ListRecordWords(const std::u16string& indexName, CRecordBuffer& record, const std::u16string& sourceName,
                       std::vector<std::u16string>& words) override;
  // The full-text index named (or covering the named item), null when none.
  CFullTextIndex* pFindFullTextIndex(const std::u16string& name);
  CFullTextIndexObject* pOpenFullTextIndex(const void* source, const std::u16string& indexName,
                                           const std::u16string& optionText, int32_t value) override;
  const std::u16string& FullTextPath() const noexcept { return m_fullTextPath; }
  // The key trees, for the searches by key (null without keys).
  CLocalFileKeys* pKeys() noexcept { return m_keys && m_keys->bHasKeys() ? m_keys.get() : nullptr; }

 private:
  void RequireOpen() const;
  // The waiting loop of nWaitForReindex on the open data file.
  int32_t nWaitForReindexEnd(CProgressGauge& gauge);
  void RequireWritable() const;
  void CheckStoredParts() const;
  const CItemDescription* pAutoIdItem() const noexcept;
  // Raises 71027 for a rank that names no key of the file.
  void RequireKeyRank(uint32_t key) const;
  void ReadBound(uint32_t key, SKeyBrowse& browse, bool last);
  // The answer taken from the open data file or from a header opened read
  // only for it; a failed open raises its completed error.
  void AnswerFromHeader(const std::function<void(const CDataFile&)>& answer);
  // The same, the error copied into the caller's error object.
  bool bHeaderQuestion(CXError& error, const std::function<void(const CDataFile&)>& answer) noexcept;
  // One step on the key: 1 on an entry inside the range, 0 when there is
  // none.
  int nKeyOrderStep(uint32_t key, SKeyBrowse& browse, uint32_t direction);
  // The outermost entry inside the range's lower (upper, with last) bound,
  // the key's first (last) entry for an open end; false when none.
  bool RangeRead(uint32_t key, SKeyBrowse& browse, bool last);
  bool RangeReadFrom(uint32_t key, CKeyCursor& cursor, const std::vector<uint8_t>& bound, bool last);
  // The companions' open errors name the data source (sourceName, when
  // known).
  void OpenKeys(bool readOnly, const char16_t* sourceName = nullptr);
  void OpenFullText(bool readOnly, const char16_t* sourceName = nullptr);
  // Opens the memo file of the open data file (none without memo items);
  // one of another table raises 72103 and is closed again.
  void OpenMemoFile(bool readOnly, const char16_t* sourceName = nullptr);
  // The memo file open for writing during a reindex. With the memo check
  // (repair) a missing one is made empty and one of another table takes
  // this table's names; without it either is refused (71406, 72103).
  void OpenMemoFileForReindex(bool repair);
  // The memo file, opened in the file's access mode when it is still
  // closed: a file whose sources all ignore memos leaves it closed until a
  // memo is read, written or freed. Only for a description with memo items.
  CMemoFile& Memos();
  void CheckMemoIdentity() const;
  // Opens the memo file before a write that frees chains of the stored
  // record: every chain it names (without a new image: a delete), else
  // those whose memo the new image gives anew.
  void OpenMemosToFree(const CRecordBuffer* stored, const CRecordBuffer* replacing = nullptr);
  void VerifyKey(uint32_t key, std::u16string& report);
  // The key rank of the item, -1 when it is no key of the file.
  int32_t nKeyOf(const CItemDescription& item) const noexcept;
  std::vector<uint8_t> StatisticsBound(uint32_t key, const uint8_t* value, uint32_t length, bool next) const;
  // One walk of a key: false when the file changed meanwhile.
  bool bWalkKey(uint32_t key, std::u16string& report);
  // The stored record when it is active (its keys are in the trees), else
  // null; the caller releases it.
  CRecordBuffer* pActiveImage(int64_t recordNumber);
  // The fixed-size texts padded with spaces when the description stores
  // them so.
  void PadTexts(CRecordBuffer& buffer) const;
  // The write sequences' way into this file's records and keys.
  CLocalRecordStore Store(uint32_t options) noexcept;
  void AddWithKeys(CRecordBuffer& buffer, uint32_t options);
  // Deletes or crosses out the record through the sequence, its keys
  // removed by the stored image's values; the buffer takes the new state.
  using RemovalSequence = void (*)(IRecordStore&, CRecordBuffer&, ILinkPasses*, const CRecordBuffer*);
  // The stamps, when given, are the image whose counter and time the
  // removed record takes.
  void RemoveWithKeys(CRecordBuffer& buffer, RemovalSequence sequence, const CRecordBuffer* stamps = nullptr);
  void WriteInPlace(CRecordBuffer& buffer, int64_t recordNumber, uint32_t options);
  // The automatic identifier of an image written over a stored record: a
  // new one over a deleted record (none given) or with kWriteForceIdentifier,
  // the image's own with kWriteKeepIdentifier (the last identifier raised
  // to it) or kWriteTakeIdentifier, else the stored record's.
  void CarryAutoId(const CItemDescription& item, const CRecordBuffer* old, CRecordBuffer& record, uint32_t options);
  // The current record (one more use) when the number is 0 or its own,
  // else the record read anew; the caller releases it.
  CRecordBuffer* pRecordOfNumber(int64_t recordNumber, CRecordBuffer* current);
  // A language value in the stored form of the item; 71051 for a value
  // that does not convert.
  std::vector<uint8_t> StoredBytes(const CItemDescription& item, const CTypedValue& value);
  // Hands each record whose key entry of the item holds the value (in key
  // order) to each, up to the limit (-1: all); answers how many. 71027
  // for an item that is no key.
  int64_t nWalkKeyValue(const CItemDescription& item, const uint8_t* value, int32_t length, int64_t limit,
                        const std::function<void(int64_t)>& each);
  bool bHasMemos() const noexcept { return m_memoFile != nullptr; }
  // The memo reader of the key images.
  KeyMemoReader KeyMemos();
  IRecordMemo* LoadMemoChecked(CRecordBuffer& record, const CItemDescription& item, int32_t slot);
  // Whether the memo read for the record's slot is the record's own.
  bool bOwnsMemo(const CRecordBuffer& record, int32_t slot, const IRecordMemo* memo) const noexcept;
  // The item's memo address of the record as its slot holds it now; false
  // when the slot is gone.
  bool bRereadMemoAddress(CRecordBuffer& record, const CItemDescription& item);
  // The memo chains of the record's memo items, in slot order.
  std::vector<SMemoChain> MemoChains(const CRecordBuffer& record) const;
  // Stores the record's memos anew (all of them for a new record, the
  // changed ones when the stored image is given, the others keeping its
  // addresses, or the buffer's in a carried memo file) and answers the
  // chains written.
  std::vector<SMemoChain> StoreMemos(CRecordBuffer& buffer, const CRecordBuffer* stored);
  int64_t llStoreTextMemo(CRecordBuffer& buffer, const CItemDescription& item, int32_t slot);
  int64_t llStoreBinaryMemo(CRecordBuffer& buffer, const CItemDescription& item, int32_t slot);
  // Frees the chain (an object memo's with its info chain), the chains,
  // every chain of the record; a damaged chain is left as it is.
  void FreeMemoChain(const SMemoChain& chain) noexcept;
  void FreeMemoChains(const std::vector<SMemoChain>& chains) noexcept;
  // The chains of the stored image that the record written over it no
  // longer refers to.
  void FreeReplacedMemos(const CRecordBuffer& record, const CRecordBuffer& stored);
  void FreeAllMemos(const CRecordBuffer& record) noexcept { FreeMemoChains(MemoChains(record)); }
  // The record's memos stamped with its number.
  void RestampMemoOwners(const CRecordBuffer& record) noexcept;
  // The stored image of a record whose memos are its own (active or
  // crossed out), else null; the caller releases it.
  CRecordBuffer* pStoredWithMemos(int64_t recordNumber);

  // The empty new file set of a reindex by copy, made with the
  // description under a reserved temporary base (out) when *base is empty,
  // else at *base.
  std::unique_ptr<CLocalFile> CreateRebuildTarget(const CFileDescription& description, const char16_t* password,
                                                  std::u16string* base);
  // With byItemName the values go item by item to the items of the same
  // name (the target's description differs); else the images are cloned.
  void CopyRecordsForRebuild(CLocalFile& target, CProgressGauge* gauge, bool byItemName = false);
  void CarryItemsByName(CRecordBuffer& read, CRecordBuffer& written, const CLocalFile& target);
  // The memo file becomes a copy of the one at the path, under this data
  // file's identification names: the records copied then keep their memo
  // addresses. False, with nothing done, when there is none at the path.
  bool bCarryMemoFile(const std::u16string& sourcePath);
  void TransferHeader(CLocalFile& target);
  void TransferHeaderAndSwap(CLocalFile& target, const char16_t* password);
  // The exchange with a new set whose parts are those of newSet.
  void ExchangeWithSet(const std::u16string& newDataPath, const char16_t* password, const CLocalFile& newSet);

  void RebuildIndexes(uint32_t options, CProgressGauge* gauge, uint32_t fill, bool rebuildKeys);
  // What a recount does for the memos: with kReindexMemoCheck the free
  // lists repaired first and each record kept checked; each record moved
  // stamped anew. Nothing without an open memo file.
  SRepairHooks PrepareRepair(uint32_t options, CRecordBuffer& record);
  // The record's memo chains cut at their first bad block; a chain no
  // longer usable, or owned by another record, is detached (address -1) and
  // the record written back.
  void CheckRecordMemos(CRecordBuffer& record, int64_t number);
  struct SUniqueKey;
  // Refuses (70907) records that hold a value twice in a key of this
  // file's description that refuses duplicates, before the file takes the
  // description: its records are stored alike under the one it has.
  void CheckUniqueValues(const char16_t* password);
  void FindRepeatedValue(std::vector<SUniqueKey>& keys);
  [[noreturn]] void RaiseRepeatedValue(const CItemDescription& item) const;
  // The full-text file made anew from the active records.
  void RebuildFullText(CReindexProgress& progress, uint32_t indexes);
  // The scan options are the reindex options that apply to this key's
  // scan: kReindexCompact and kReindexMemoCheck, for the first key only.
  int64_t llBuildKeyTree(uint32_t key, CIndexTree& tree, CRecordBuffer& record, uint32_t scanOptions,
                         bool statistics, uint32_t fill, CReindexProgress& progress);
  // One pass over the records into the sorter: the key value and number
  // of each active record (moved down first when compacting, its memo
  // chains checked first with the memo check).
  void ScanKeys(const CItemDescription& item, CKeySorter& sorter, CRecordBuffer& record, uint32_t scanOptions,
                CReindexProgress& progress);

  std::unique_ptr<CDataFile> m_dataFile;
  CRecordLocks m_locks;
  std::u16string m_dataPath;
  std::unique_ptr<CLocalFileKeys> m_keys;
  std::u16string m_indexPath;
  std::unique_ptr<CLocalFileFullText> m_fullText;
  std::u16string m_fullTextPath;
  std::unique_ptr<CMemoFile> m_memoFile;
  bool m_memosCarried = false;  // the memo file holds the chains the records copied in name
  std::u16string m_memoPath;
  SAccessContext m_context;
};
