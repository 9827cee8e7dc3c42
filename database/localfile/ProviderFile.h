#pragma once
// CProviderFile: a table of another database system, served by the table
// object its access provider opens. Every operation is one or a few table
// calls under the file's lock, with the call block telling the provider
// which context and data source it works for; a failed call raises the
// provider's last error with the connection. Records travel between the
// provider's record image and the engine's record buffers.
#include <cstdint>
#include <string>
#include <vector>

#include "database/descriptions/ConnectionErrors.h"
#include "database/foundation/EngineError.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/PhysicalFile.h"
#include "database/localfile/ProviderInterfaces.h"
#include "database/records/RecordMemo.h"

class CEngineManager;

// The module the provider files name in their internal errors.
inline constexpr uint32_t kProviderFileModule = 71;

// The connection's part of a provider file's shared name: the file name
// followed by it names the file in the table of open files. It holds the
// password: it is never shown.
std::u16string ProviderFullName(const std::u16string& fileName, const CConnectionDescription& connection);

class CProviderFile final : public CPhysicalFile, public IRecordFile {
 public:
  // The file keeps one reference on the connection.
  CProviderFile(const std::u16string& path, CEngineManager& manager, CConnectionDescription& connection);
  ~CProviderFile() override;

  // Binds the access provider of the connection's provider type and opens
  // the provider's table of the file.
  void Initialize(CFileDescription* description) override;
  CConnectionDescription* pGetConnection() const noexcept { return m_connection; }

  bool bIsOpen() const override;
  void Create(const SCreationParameters& parameters) override;
  void CreateIfNotExists(const SCreationParameters& parameters) override;
  void CreateWithPassword(const char16_t* password) override;
  void ResetFiles() override;
  using CPhysicalFile::Open;
  void Open(IRecordImages* source, uint32_t access, const char16_t* password, uint32_t flags) override;
  void Close() override;
  void CloseTable() override;
  void ActivateFilterOnKey(const void* caller, const CItemDescription& key) override;
  void DeactivateFilterOnKey(const void* caller, const CItemDescription& key) override;

  CRecordBuffer* ReadRecord(int64_t recordNumber, CRecordBuffer* buffer) override;
  void AddRecord(CRecordBuffer& buffer, uint32_t options) override;
  void WriteRecord(CRecordBuffer& buffer, int64_t recordNumber, uint32_t options) override;
  void DeleteRecord(CRecordBuffer& buffer, uint32_t options = 0) override;
  void CrossRecord(CRecordBuffer& buffer, uint32_t options) override;
  void RestoreRecord(CRecordBuffer& buffer) override;
  void FreeCrossedRecords() override;
  uint32_t GetRecordState(int64_t recordNumber) override;
  void GetItemValueOfRecord(const CItemDescription& item, int64_t recordNumber, CRecordBuffer* current,
                            CTypedValue& out) override;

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
  void CancelSearch(const char16_t* keyName) override;
  int32_t nGetCurrentPosition(int32_t key, const SKeyBrowse& browse, int64_t recordNumber,
                              uint32_t precision) override;
  int64_t SetPosition(int32_t key, SKeyBrowse& browse, int32_t perMille, uint32_t precision,
                      uint32_t options) override;

  uint32_t nSetLockMode(uint32_t context, uint32_t mode, uint32_t second) override;
  uint32_t nGetChangeCounter() override;
  int32_t nLockFile(uint32_t mode, uint32_t options) override;
  void UnlockFile(uint32_t options) override;
  int32_t nLockRecord(int64_t recordNumber, uint32_t mode) override;
  void UnlockRecord(int64_t recordNumber) override;
  int64_t wCountRecords() override;
  int64_t llCountRecordsInStates(uint32_t states) override;
  void Reindex(uint32_t options, CProgressGauge* gauge, uint32_t fill, const char16_t* password) override;

  bool bGetStructureGeneration(uint32_t* generation, CXError& error) override;
  bool GetFileName(std::u16string* value, CXError& error) override;
  bool GetFolder(std::u16string* value, CXError& error) override;

  // Whether the record stood on lies within the key's filter bounds on
  // the low and the high side, as the provider tells; on an XBase table
  // the engine keeps the range itself, and a side passes only when the
  // record's key also matches the value searched (low) and lies within
  // the range (high).
  void CheckRecordItems(uint32_t key, const SKeyBrowse& browse, bool* lowSide, bool* highSide) override;
  void Reserved60() override;
  void Reserved61() override;
  // The memo of the memo item in the provider's current record, read into
  // the record's memo slot (an item without a value gets an empty memo and
  // is marked null); null for an item that is no memo.
  IRecordMemo* pLoadMemo(CRecordBuffer& record, const CItemDescription& item);
  // The memos of its records are held in memory.
  IRecordMemo* pCreateMemo(uint32_t itemKind) noexcept override;
  IRecordMemo* pReadMemo(CBinaryStream& stream) noexcept override;
  // An XBase table keys its records in its own form: the record is put
  // into the table's image and the table builds the item's key bytes.
  // Any other table keys with the engine's key images (false).
  bool bExtractKey(CRecordBuffer& record, const CItemDescription& item, std::vector<uint8_t>& key) override;
  // The key bytes of a value of the item in stored form: built by an
  // XBase table, the stored bytes themselves on any other.
  std::vector<uint8_t> BuildSearchKey(const CItemDescription& item, const std::vector<uint8_t>& value);

  // The engine keeps the filters of an XBase table itself.
  bool bIsXBase() const noexcept;
  // What the file data source asks of a provider file directly.
  // Whether the filter on the key (empty: the current one) is in force.
  bool bIsFilterActive(const char16_t* keyName);
  // The search value of the composite key from its parts' values, built
  // by an XBase table from level 7 on; false when the table does not.
  bool bBuildSearchValue(const CItemDescription& key, const std::vector<CTypedValue>& values, CTypedValue* out);
  // The provider's bookmark of where the key stands; -1 when it made none.
  int32_t nSaveBookmark(const char16_t* keyName);
  void FreeBookmark(int32_t bookmark);
  // The order of two bookmarks as the provider tells it.
  int32_t nCompareBookmarks(int32_t first, int32_t second);
  // The provider goes back to the bookmark and answers the record it
  // stands on (end of file when it stands on none); option 0x0002 walks
  // on forward.
  int64_t llRestoreBookmark(const char16_t* keyName, int32_t bookmark, uint32_t options);
  // The table's own binary form of items: 0 below level 11.
  int32_t nGetNativeFlag();

  uint32_t nKeyCount() const override { return uint32_t(m_keys.size()); }
  const CItemDescription* pKeyItem(uint32_t rank) const override {
    return rank < m_keys.size() ? m_keys[rank] : nullptr;
  }

 private:
  // Fills the call block from the calling data source; the file's lock
  // is held.
  void FillCall() const;
  // Raises the table's last error when the call failed.
  void Check(bool succeeded) const;
  // The operation under the lock with the call block filled; an error
  // that is neither the engine's nor the end of the file becomes the
  // connection's internal error.
  template <class Operation>
  auto Run(Operation&& operation) const {
    CFileLock lock(const_cast<CProviderFile&>(*this));
    if (!m_table) RaiseUnsupported();
    FillCall();
    try {
      return operation();
    } catch (const _CXErrorModule7&) {
      throw;
    } catch (const CXException_EOF&) {
      throw;
    } catch (...) {
      ThrowConnectionInternalError(*m_connection, m_name, kProviderFileModule, __LINE__);
    }
  }
  uint32_t nProviderType() const noexcept;
  const char16_t* KeyName(uint32_t key) const;

  // The provider's current record into the buffer (a new one when none is
  // given); answers the buffer.
  CRecordBuffer* Fetch(CRecordBuffer* buffer);
  // The buffer's image and null marks into the provider's record, and
  // the memos given to the buffer since it was read.
  void Store(CRecordBuffer& buffer);
  void StoreMemos(CRecordBuffer& buffer);
  void BeginEdit(uint32_t mode);
  // After a positioning: the end of the file when the provider is out of
  // it, else the record number it stands on.
  int64_t llPositioned(const char16_t* keyName);
  void Seek(uint32_t key, SKeyBrowse& browse, const std::vector<uint8_t>& value, bool exact, bool forward);
  // A bound in stored form as a value of the item's type.
  void TypedBound(const CItemDescription& item, const std::vector<uint8_t>& stored, CTypedValue& out);
  // A range read from the lower bound forward or the upper one backward.
  void ReadBound(uint32_t key, SKeyBrowse& browse, bool last);
  // The two steps of the engine's own walks: the provider seeks the value
  // or steps in the direction (no record read); the record it stands on
  // after, -1 when it is out of the file.
  int64_t SeekKey(uint32_t key, const std::vector<uint8_t>& value, bool exact, bool forward);
  int64_t BrowseStep(uint32_t key, uint32_t direction);
  int64_t llStandsOn(const char16_t* keyName);
  // The table's key bytes of the item: of the source bytes when given,
  // else of the table's current record image.
  std::vector<uint8_t> ProviderKey(const CItemDescription& item, const uint8_t* source, uint32_t length);
  // Whether the key bytes lie within the browse's range, tested against
  // the bounds the table made keys when the range was set.
  static bool bKeyInRange(const std::vector<uint8_t>& entry, const SKeyBrowse& browse) noexcept;
  // XBase: from the record stood on, walks on in the direction to the
  // first record inside the range (and matching the value searched, with
  // the value asked); each record's key goes into the browse's cursor.
  // Answers its record number; end of file when none is left.
  int64_t llWalkIntoRange(uint32_t key, SKeyBrowse& browse, uint32_t direction, bool withValue);
  // XBase: where the walk stands when the provider is out of the file: it
  // starts again from the first (forward) or last record.
  void StartAtEnd(uint32_t key, bool forward);
  void BeginCreation(CDatabaseContext* context);
  void EndCreation();

  CEngineManager& m_manager;
  IAccessProvider* m_provider = nullptr;
  IProviderExtension* m_extension = nullptr;
  IProviderTable* m_table = nullptr;
  mutable CProviderCall m_call;
  CConnectionDescription* m_connection;
  uint32_t m_lockMode;
  uint32_t m_secondLockValue = 0;
  std::vector<const CItemDescription*> m_keys;  // by rank
};

// The physical file of a table served by the connection's provider.
CPhysicalFile* pCreateProviderFile(const std::u16string& path, CEngineManager& manager,
                                   CConnectionDescription& connection);
