#pragma once
// CPhysicalFile: the engine's object for one opened table, whatever stores
// it. Data sources reach every kind through these operations; an operation
// a kind does not offer answers as the base does (nothing, 0, or the
// unsupported-operation error). The object is shared by all data sources
// of the table: every operation holds the file's lock for its whole run
// (CFileLock), entered once per outermost operation of a thread.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "database/descriptions/ConnectionDescription.h"
#include "database/localfile/KeyBrowse.h"

class CFileDescription;
class CFullTextIndexObject;
class CFullTextSearch;
class CItemDescription;
class CProgressGauge;
class CRecordBuffer;
class ILinkPasses;
class IRecordImages;
class CTypedValue;
struct CStructureChange;
class CXError;

// Physical kinds stored in a file object.
enum : int32_t {
  kPhysicalLocal = 1,
  kPhysicalProvider = 13,  // a table of an outside database, served by an access provider
  kPhysicalLocalOfServer = 18,
};

// Access modes of an open: kAccessRead and kAccessReadWrite, the access
// words of connections.

// Flags of Open.
enum : uint32_t {
  kOpenReopen = 0x1,
  kOpenCheckPassword = 0x10000000u,
};

inline constexpr uint32_t kMaxPathLength = 260;

// Lock modes: 1031 on the run platform without user interface, else 1030.
inline constexpr uint32_t kLockModeWithInterface = 1030;
inline constexpr uint32_t kLockModeWithoutInterface = 1031;

// Creation options: the target of a structure change, which takes the
// old file's identifier range instead of asking for one.
inline constexpr uint32_t kCreateStructureTarget = 0x100000;

struct SCreationParameters {
  IRecordImages* source = nullptr;  // the data source that creates the file, or none
  uint32_t access = kAccessReadWrite;
  const char16_t* password = nullptr;
  bool protect = false;
  uint32_t options = 0;
};

class CPhysicalFile {
 public:
  CPhysicalFile(const std::u16string& path, int32_t kind);
  virtual ~CPhysicalFile();
  CPhysicalFile(const CPhysicalFile&) = delete;
  CPhysicalFile& operator=(const CPhysicalFile&) = delete;

  // Keeps the description (one more use).
  virtual void Initialize(CFileDescription* description);
  virtual bool bIsOpen() const = 0;
  virtual void ReOpen(bool full, uint32_t access);
  virtual void ReopenStreams() {}

  virtual void Create(const SCreationParameters& parameters) = 0;
  virtual void CreateIfNotExists(const SCreationParameters& parameters) = 0;
  virtual void CreateWithPassword(const char16_t* password) = 0;
  // Every component file emptied (data, keys, memos, full text).
  virtual void ResetFiles() = 0;
  // Opens the file for the data source (none for the engine's own opens),
  // whose record images it then points at its data file.
  virtual void Open(IRecordImages* source, uint32_t access, const char16_t* password, uint32_t flags) = 0;
  void Open(uint32_t access, const char16_t* password, uint32_t flags) { Open(nullptr, access, password, flags); }
  virtual void Close() = 0;
  // Whether the number is not below the file's total of records (active,
  // crossed out and deleted), the counters read again; false when they
  // cannot be read.
  virtual bool bIsRecordCountWithin(int64_t /*number*/) { return false; }
  bool bIsBeyondRecordCount(int64_t number) { return bIsRecordCountWithin(number); }
  // Whether the data file's stream is open.
  virtual bool bIsDataStreamOpen() const { return bIsOpen(); }
  // What a kind that serves others does before a source leaves it; a local
  // file has nothing to do.
  virtual uint32_t NoticeClosing(const void* /*source*/, uint32_t /*option*/) { return 0; }
  // The physical name the description gives (empty before Initialize).
  virtual std::u16string pGetPhysicalName();
  // The filter of the caller (a data source) on the key put in force or
  // out of it, for the kinds that keep filters of their own.
  virtual void ActivateFilterOnKey(const void* caller, const CItemDescription& key) = 0;
  virtual void DeactivateFilterOnKey(const void* caller, const CItemDescription& key) = 0;
  virtual uint32_t nGetFileHeaderValue() { return 0; }

  // Records by number.
  // The record into the buffer (a new one when none is given, the
  // caller's then); CXException_EOF outside the file.
  virtual CRecordBuffer* ReadRecord(int64_t recordNumber, CRecordBuffer* buffer) = 0;
  virtual void AddRecord(CRecordBuffer& buffer, uint32_t options) = 0;
  virtual void WriteRecord(CRecordBuffer& buffer, int64_t recordNumber, uint32_t options) = 0;
  // With kWriteKeepStamp the deleted record keeps the counter and time the
  // buffer carries (a local file; the other kinds keep no stamps).
  virtual void DeleteRecord(CRecordBuffer& buffer, uint32_t options = 0) = 0;
  // The options are the cross-out's (its lock bits among them).
  virtual void CrossRecord(CRecordBuffer& buffer, uint32_t options) = 0;
  virtual void RestoreRecord(CRecordBuffer& buffer) = 0;
  virtual void FreeCrossedRecords() = 0;
  virtual uint32_t GetRecordState(int64_t recordNumber) = 0;
  // Walks: on a key (its rank) within the browse's range, and over the
  // active records in record order; the end of a walk raises
  // CXException_EOF.
  virtual int64_t ReadInOrder(uint32_t key, SKeyBrowse& browse, uint32_t direction) = 0;
  virtual int64_t ReadInOrder(int64_t current, uint32_t direction) = 0;
  virtual int64_t SkipRecords(uint32_t key, SKeyBrowse& browse, uint32_t direction, int64_t count,
                              int64_t* skipped) = 0;
  virtual void ReadFirstInRange(uint32_t key, SKeyBrowse& browse) = 0;
  virtual void ReadLastInRange(uint32_t key, SKeyBrowse& browse) = 0;
  virtual void ReadSeek(uint32_t key, SKeyBrowse& browse, const uint8_t* value, int32_t length, uint32_t options,
                        std::vector<uint8_t>* compared) = 0;
  virtual int64_t RestorePosition(int32_t key, SKeyBrowse* browse, int64_t saved) = 0;
  // The range of a walk on a key item; a kind without ranges keeps none.
  virtual void FilterEx(const CItemDescription& /*item*/, SKeyBrowse& /*browse*/, const uint8_t* /*lower*/,
                        int32_t /*lowerLength*/, const uint8_t* /*upper*/, int32_t /*upperLength*/) {}
  void FilterRange(const CItemDescription& item, SKeyBrowse& browse, const uint8_t* lower, int32_t lowerLength,
                   const uint8_t* upper, int32_t upperLength) {
    FilterEx(item, browse, lower, lowerLength, upper, upperLength);
  }
  // The search on the key ends; a kind that keeps no search state has
  // nothing to do.
  virtual void CancelSearch(const char16_t* /*keyName*/) {}
  // A new record image holding the description's default values (the
  // caller's); null before Initialize.
  // The query run on the named full-text index of the file, its results
  // ready to walk; null when the file has no such index.
  virtual std::unique_ptr<CFullTextSearch> pCreateFullTextSearch(const std::u16string& indexName,
                                                                  const std::u16string& query, bool allRequired);
  // Appends the distinct words that the texts of the record (memos as it
  // holds them) give the named full-text index; 73520 naming the source
  // when the file has no such index.
  virtual void ListRecordWords(const std::u16string& indexName, CRecordBuffer& record,
                               const std::u16string& sourceName, std::vector<std::u16string>& words);
  virtual CRecordBuffer* pCreateDefaultRecord();
  // The full-text index of the name opened for the source with the option
  // text and value (one reference for the caller); null when the file has
  // no such index.
  virtual CFullTextIndexObject* pOpenFullTextIndex(const void* source, const std::u16string& indexName,
                                                   const std::u16string& optionText, int32_t value);
  // How many records hold the key value (given in stored form) decided
  // against the bounds: nonzero when the count lies within them (-1: an
  // open bound); found, when asked, tells whether one record holds it.
  virtual int32_t nCountKeyValue(const CItemDescription& /*item*/, const uint8_t* /*value*/, int32_t /*length*/,
                                 int64_t /*minimum*/, int64_t /*maximum*/, bool* /*found*/) {
    return 1;
  }
  int32_t CheckKeyValue(const CItemDescription& item, const uint8_t* value, int32_t length, int64_t minimum,
                        int64_t maximum, bool* found) {
    return nCountKeyValue(item, value, length, minimum, maximum, found);
  }
  // The numbers of the records that hold the key value (stored form), in
  // key order; a kind without keys knows none.
  virtual std::vector<int64_t> RecordsWithKeyValue(const CItemDescription& /*item*/, const uint8_t* /*value*/,
                                                   int32_t /*length*/) {
    return {};
  }
  // The item's stored bytes in a record by number (0: the current record
  // given) as a binary buffer, and the thumbnail of a binary memo item
  // there; a kind that keeps neither answers an empty value.
  virtual void GetItemValueOfRecord(const CItemDescription& item, int64_t recordNumber, CRecordBuffer* current,
                                    CTypedValue& out);
  virtual void GetMemoThumbnailOfRecord(const CItemDescription& item, int64_t recordNumber, CRecordBuffer* current,
                                        uint32_t mode, int32_t width, int32_t height, CTypedValue& out);
  // The order of two values of the key item given in stored form (over
  // the length given, 0: whole), as their key images order them; a kind
  // without keys keeps them equal.
  virtual int nCompareStoredValues(const CItemDescription& /*item*/, const uint8_t* /*a*/, const uint8_t* /*b*/,
                                   int32_t /*length*/) {
    return 0;
  }
  // The order of two language values of the item, as their key images
  // order them; a kind without keys keeps them equal.
  virtual int nCompareItemValues(const CItemDescription& /*item*/, const CTypedValue& /*a*/,
                                 const CTypedValue& /*b*/) {
    return 0;
  }
  // Whether a key entry (its key image) lies between the bounds, and the
  // order of a record's key image of the item against key bytes over
  // their length; a kind without keys keeps every entry within and equal.
  virtual bool bKeyWithin(uint32_t /*key*/, const std::vector<uint8_t>& /*entry*/,
                          const std::vector<uint8_t>& /*lower*/, const std::vector<uint8_t>& /*upper*/) const {
    return true;
  }
  virtual int nCompareKeyWithBytes(const CItemDescription& /*item*/, const CRecordBuffer& /*record*/,
                                   const uint8_t* /*bytes*/, uint32_t /*length*/) {
    return 0;
  }
  // The order of the item's key values in two records; a kind without keys
  // keeps them equal.
  virtual int nCompareKeys(const CItemDescription& /*item*/, const CRecordBuffer& /*a*/,
                           const CRecordBuffer& /*b*/) {
    return 0;
  }
  // Whether the browse's entry passes both tests of its search value and
  // range (CheckRecordItems, under the lock).
  virtual bool bCheckRecordItems(uint32_t key, const SKeyBrowse& browse);
  // The two tests apart: whether the entry starts with the value searched
  // last, whether it lies inside the range; a kind without browses passes
  // both.
  virtual void CheckRecordItems(uint32_t /*key*/, const SKeyBrowse& /*browse*/, bool* value, bool* range) {
    *value = *range = true;
  }
  void CheckRecord(uint32_t key, const SKeyBrowse& browse, bool* value, bool* range) {
    CheckRecordItems(key, browse, value, range);
  }
  // What the file tells of a key item; a kind that keeps nothing of the
  // sort answers 0.
  virtual int32_t nQueryKey(const CItemDescription& /*item*/, uint32_t /*option*/) { return 0; }
  // Sends the file to a server; no kind here has one to send it to.
  virtual void SendFileToServer(const void* /*server*/, const char16_t* /*first*/, uint32_t /*mode*/,
                                CProgressGauge* /*gauge*/, const char16_t* /*second*/) {}
  // The empty entries of the operation table.
  // Told before and after the file's parts are sent to a server.
  virtual void Reserved60() {}
  virtual void Reserved61() {}
  virtual void Reserved70() {}
  virtual void Reserved73() {}
  virtual int32_t nReserved102() { return 0; }
  virtual int32_t nReserved103() { return 0; }
  virtual int32_t nReserved104() { return 0; }
  // The table's own closing, which no kind here offers.
  virtual void CloseTable() { RaiseUnsupported(); }
  virtual void ReservedUnsupported21() { RaiseUnsupported(); }

  // File-wide answers of the kinds that keep nothing of the sort.
  virtual uint32_t nSetLockMode(uint32_t /*context*/, uint32_t /*mode*/, uint32_t /*previous*/) {
    return kLockModeWithoutInterface;
  }
  // The data file's reindex progress byte; with a gauge, once it is 0.
  virtual int32_t nWaitForReindex(CProgressGauge* /*gauge*/) { return 0; }
  virtual int64_t llGetCachedActiveCount() { return 0; }
  // Raises 72322: the kind keeps no change counter.
  virtual uint32_t nGetChangeCounter();
  virtual int32_t nLockFile(uint32_t mode, uint32_t options) = 0;
  virtual void UnlockFile(uint32_t options) = 0;
  virtual int32_t nLockRecord(int64_t recordNumber, uint32_t mode) = 0;
  virtual void UnlockRecord(int64_t recordNumber) = 0;
  virtual void CopyFiles(const std::u16string& /*baseName*/, const std::u16string& /*dataExtension*/) {}
  // Brings the file to a new description along the plan; raises 72201:
  // the kind cannot change its structure.
  virtual void ConvertStructure(CFileDescription* description, CStructureChange& plan, CProgressGauge* gauge);

  // Header queries answered into a text (or a flag) with an error object:
  // false with the error filled when the kind cannot answer.
  virtual bool bGetPasswordFlag(bool* isProtected, CXError& error);
  virtual bool bGetStructureGeneration(uint32_t* generation, CXError& error);
  // The file part of the name.
  virtual bool GetFileName(std::u16string* value, CXError& error);
  // The absolute folder of the name (of ".": the current folder), ending
  // with a backslash.
  virtual bool GetFolder(std::u16string* value, CXError& error);
  // The same for the folder the description gives (empty: ".").
  virtual bool GetDescriptionFolder(std::u16string* value, CXError& error);
  virtual bool bGetIdentificationName1(std::u16string* value, CXError& error);
  virtual bool bGetIdentificationName2(std::u16string* value, CXError& error);

  // The file's answers to properties of its data source (the caller,
  // named in errors), each filling the value as text (true) or the error
  // (false): 1 the file's name without folder and extension, 2 its
  // absolute folder, 99 the description's folder, 100 the description's
  // extension; a kind that keeps no answer of 7, 65 or 84 refuses them
  // with 72106.
  virtual bool bGetFileProperty1(const std::u16string& caller, int32_t argument, CTypedValue* out, CXError* error);
  virtual bool bGetFileProperty2(const std::u16string& caller, int32_t argument, CTypedValue* out, CXError* error);
  virtual bool bGetFileProperty7(const std::u16string& caller, int32_t setting, int32_t argument, CTypedValue* out,
                                 CXError* error);
  virtual bool bGetFileProperty65(const std::u16string& caller, int32_t argument, CTypedValue* out, CXError* error);
  virtual bool bGetFileProperty84(const std::u16string& caller, int32_t argument, CTypedValue* out, CXError* error);
  virtual bool bGetFileProperty99(const std::u16string& caller, int32_t argument, CTypedValue* out, CXError* error);
  virtual bool bGetFileProperty100(const std::u16string& caller, int32_t argument, CTypedValue* out, CXError* error);
  // The number of active records of the file; whether the item's index
  // exists (none for a kind without indexes).
  virtual int64_t wCountRecords() { return 0; }
  // The records in the states given (active 1, crossed out 2, deleted 4,
  // combined), for a kind that counts them itself; -1 for a kind whose
  // caller counts its record slots one by one.
  virtual int64_t llCountRecordsInStates(uint32_t /*states*/) { return -1; }
  virtual bool bHasIndex(const CItemDescription& /*item*/) { return false; }
  // The key items of the file by rank, the rank the walks name a key by
  // (none for a kind without keys).
  virtual uint32_t nKeyCount() const { return 0; }
  virtual const CItemDescription* pKeyItem(uint32_t /*rank*/) const { return nullptr; }
  // The version word of the stored file, 0 for a kind that keeps none.
  virtual uint32_t nGetFileVersion() { return 0; }

  // Key statistics: the entries of the item's key and how many of them
  // repeat the value before them, with the estimate of a range given by
  // stored values; false when the kind cannot tell.
  virtual bool bCountKeyEntries(const CItemDescription& /*item*/, int64_t* /*entries*/, int64_t* /*duplicates*/,
                                int64_t* /*inRange*/, const uint8_t* /*lower*/, uint32_t /*lowerLength*/,
                                const uint8_t* /*upper*/, uint32_t /*upperLength*/, bool /*lowerNext*/,
                                bool /*upperNext*/) {
    return false;
  }
  // The upkeep of stored key trees, which a kind without them refuses
  // with 72327; a copy of the file set, which such a kind does not need,
  // does nothing.
  virtual void ComputeStatistics(const CItemDescription* /*keyItem*/, int32_t /*samples*/) { RaiseUnsupported(); }
  virtual void VerifyIndex(const CItemDescription* /*keyItem*/, std::u16string& /*report*/) { RaiseUnsupported(); }
  virtual void Reindex(uint32_t /*options*/, CProgressGauge* /*gauge*/, uint32_t /*fill*/,
                       const char16_t* /*password*/) {
    RaiseUnsupported();
  }
  virtual void ReindexByCopy(CProgressGauge* /*gauge*/, const char16_t* /*password*/) {}
  // The per-mille place of the record number (key -1) or of the browse's
  // entry on the key, and the record at a per-mille value, for the kinds
  // whose keys are not stored trees (a local file places its trees
  // itself), with the precision asked (1040 to 1042) and the read's
  // options; the base refuses both with 72327.
  virtual int32_t nGetCurrentPosition(int32_t /*key*/, const SKeyBrowse& /*browse*/, int64_t /*recordNumber*/,
                                      uint32_t /*precision*/) {
    RaiseUnsupported();
  }
  virtual int64_t SetPosition(int32_t /*key*/, SKeyBrowse& /*browse*/, int32_t /*perMille*/, uint32_t /*precision*/,
                              uint32_t /*options*/) {
    RaiseUnsupported();
  }

  // Number ranges (of automatic identifiers) and record stamps.
  virtual void SetNumberRange(int64_t /*first*/, int64_t /*last*/) {}
  virtual void GetIdentifierRange(int64_t* first, int64_t* last);
  virtual void ReserveIdentifiers(int64_t count, int64_t* first, int64_t* last);
  virtual void AccessRecordStamps(int64_t /*recordNumber*/, uint16_t* /*counter*/, uint32_t* /*time*/,
                                  uint8_t* /*state*/, uint32_t /*mode*/) {}

  const std::u16string& Name() const noexcept { return m_name; }
  const std::u16string& Folder() const noexcept { return m_folder; }
  int32_t nKind() const noexcept { return m_kind; }
  uint32_t nAccessMode() const noexcept { return m_accessMode; }
  // Open, and for reading and writing when that access is asked.
  bool bIsOpenFor(uint32_t access) const {
    return bIsOpen() && (access != kAccessReadWrite || m_accessMode == kAccessReadWrite);
  }
  CFileDescription* pGetDescription() const noexcept { return m_description; }
  int32_t nLockDepth() const noexcept { return m_lockCount; }
  // The name under which the open file is shared (empty before Initialize).
  const std::u16string& FullName() const noexcept { return m_fullName; }

  void AddRef() noexcept { ++m_refCount; }
  int32_t nUses() const noexcept { return m_refCount; }
  // Destroys the object at the last release; answers the uses left.
  int32_t Release() noexcept;

  void Lock();
  void Unlock() noexcept;
  // Gives up the thread's hold of the lock whatever its depth, answering
  // the depth, and takes it back at that depth.
  int32_t nReleaseLockFully() noexcept;
  void RetakeLock(int32_t depth);

  // The link passes of the write under way, set by the data source that
  // writes while it holds the lock; null: the links are not checked.
  ILinkPasses* pLinkPasses() const noexcept { return m_linkPasses; }
  void SetLinkPasses(ILinkPasses* links) noexcept { m_linkPasses = links; }

 protected:
  [[noreturn]] static void RaiseUnsupported();
  // 71027: the item named is no key of the file.
  [[noreturn]] void RaiseNotAKey(const std::u16string& itemName) const;
  // The item's stored bytes in the record, as a binary buffer value.
  static void SetStoredItemValue(const CRecordBuffer& record, const CItemDescription& item, CTypedValue& out);
  // A folder made absolute, with its trailing backslash.
  static bool bAbsoluteFolder(std::u16string folder, std::u16string* value, CXError& error);

  std::u16string m_name;
  std::u16string m_folder;
  CFileDescription* m_description = nullptr;
  std::u16string m_fullName;
  int32_t m_kind;
  uint32_t m_accessMode = 0;

 private:
  std::recursive_mutex m_lock;
  int32_t m_lockCount = 0;
  std::atomic<int32_t> m_refCount{0};
  ILinkPasses* m_linkPasses = nullptr;
};

// The file's lock for one operation, released on every path.
class CFileLock {
 public:
  explicit CFileLock(CPhysicalFile& file) : m_file(file) { m_file.Lock(); }
  ~CFileLock() { m_file.Unlock(); }
  CFileLock(const CFileLock&) = delete;
  CFileLock& operator=(const CFileLock&) = delete;

 private:
  CPhysicalFile& m_file;
};

// The object for a requested kind (1, 2 and 6 a local file of kind 1, 18 a
// local file of kind 18); null for a kind this engine does not build.
CPhysicalFile* pCreatePhysicalFile(const std::u16string& path, int32_t kind);
