#pragma once
// IRecordAccess: what the record level asks of a data source (the item
// objects, the record buffers, the local file engine and the query fill):
// references, record buffers, settings and memo modes, item descriptions,
// writes by record number, locks, open-mode negotiation, and the casts
// back to the object and across to its integrity side. The data source
// implements it; the entries keep their fixed order. The entries named
// Reserved with a letter answer the same constant in every kind.
#include <cstdint>
#include <string>

class CDatabaseContext;
class CDataSource;
class CFileDescription;
class CItemDescription;
class CKeyCursor;
class CPhysicalFile;
class CRecordBuffer;
class IIntegrityAccess;

class IRecordAccess {
 public:
  // One count for the whole object: the last release closes it through its
  // engine core.
  virtual void AddRef() noexcept = 0;
  virtual uint32_t Release() = 0;
  virtual uint32_t nReservedA() const noexcept = 0;
  virtual uint32_t nReservedB() const noexcept = 0;
  virtual uint32_t nReservedC() const noexcept = 0;
  virtual int32_t nGetKind() const noexcept = 0;
  virtual const char16_t* pszGetName() const noexcept = 0;
  virtual const char16_t* pszGetNameFolded() const noexcept = 0;
  virtual uint32_t nReservedD() const noexcept = 0;
  virtual uint32_t nReservedE() const noexcept = 0;

  virtual void ReservedF() noexcept = 0;
  virtual uint32_t nReservedG() const noexcept = 0;
  virtual uint32_t nReservedH() const noexcept = 0;
  virtual uint32_t nReservedI() const noexcept = 0;
  virtual uint32_t nReservedJ() const noexcept = 0;
  virtual uint32_t nReservedK() const noexcept = 0;
  // The logical name the file settings are kept under.
  virtual const char16_t* pszGetSettingsName() const noexcept = 0;
  virtual uint32_t nReservedL() const noexcept = 0;
  virtual uint32_t nGetFileVersion() = 0;
  // The access word of the open (0xC0000000 read and write).
  virtual uint32_t nGetOpenMode() const noexcept = 0;

  // The working record, the record as last read, the stand-in for the
  // working record, the copies a saved state keeps, and the file's version
  // of a record in a modification conflict.
  virtual CRecordBuffer* pGetCurrentRecordBuffer() const noexcept = 0;
  virtual CRecordBuffer* pGetReadImage() const noexcept = 0;
  virtual CRecordBuffer* pGetOverrideBuffer() const noexcept = 0;
  virtual CRecordBuffer* pGetSavedRecordBuffer() const noexcept = 0;
  virtual CRecordBuffer* pGetSavedReadImage() const noexcept = 0;
  virtual void SetOverrideBuffer(CRecordBuffer* buffer) noexcept = 0;
  virtual uint32_t SetConflictFileRecord(const CRecordBuffer& record) = 0;
  virtual void SetConflictFileRecordNumber(const CRecordBuffer& record) = 0;
  virtual CRecordBuffer* pGetConflictFileRecord() const noexcept = 0;
  virtual uint32_t nReservedM() const noexcept = 0;

  virtual uint32_t nReservedN() const noexcept = 0;
  virtual uint32_t nReservedO() const noexcept = 0;
  virtual int32_t nReservedP() const noexcept = 0;
  virtual int32_t nReservedQ() const noexcept = 0;
  // Item options kept by the settings, by description or by 0-based rank;
  // option 0 without an item is the file's.
  virtual int32_t nGetItemOption0(const CItemDescription* item) const = 0;
  virtual int32_t nGetItemOption0At(uint32_t n) const = 0;
  virtual int32_t nGetItemOption15(const CItemDescription& item) const = 0;
  virtual int32_t nGetItemOption15At(uint32_t n) const = 0;

  virtual bool bGetFileFlag1() const noexcept = 0;
  virtual void SetFileFlag1(bool flag) noexcept = 0;
  // Memo modes (1000: not a memo, or memos ignored): of the item of the
  // 0-based rank, of a memo item, of the file; every memo item's mode set.
  virtual uint32_t nGetMemoMode(uint32_t n) noexcept = 0;
  virtual uint32_t nGetMemoModeOf(const CItemDescription& item) noexcept = 0;
  virtual uint32_t nGetFileMemoMode() const = 0;
  virtual void SetAllMemoModes(uint32_t mode) = 0;
  virtual int32_t nSetFileSetting(uint32_t setting, int32_t value) = 0;

  virtual uint32_t nReservedR() const noexcept = 0;
  virtual void ReservedS() noexcept = 0;
  virtual bool bGetFileFlag4() const noexcept = 0;
  virtual bool bGetFileFlag5() const noexcept = 0;
  virtual void SetFileFlag5(bool flag) noexcept = 0;
  virtual uint32_t nReservedT() const noexcept = 0;
  virtual bool bHasDataStream() const noexcept = 0;
  virtual CPhysicalFile* pGetPhysicalFile() const noexcept = 0;

  // The description behind the source and its items.
  virtual CFileDescription* pGetDescription() const noexcept = 0;
  virtual uint32_t nGetMemoItemCount() const noexcept = 0;
  virtual const CItemDescription* pGetMemoItemDescription(uint32_t n) const noexcept = 0;
  virtual const CItemDescription* pGetItemDescriptionByName(const std::u16string& name) const noexcept = 0;
  virtual uint32_t nGetItemCount() const noexcept = 0;
  virtual const CItemDescription* pGetItemDescriptionAt(uint32_t n) const noexcept = 0;
  virtual const CKeyCursor* pGetKeyCursorAt(uint32_t n) const noexcept = 0;
  virtual bool bIsKeyPositionedAt(uint32_t n) const noexcept = 0;
  virtual CDatabaseContext* pGetContext() noexcept = 0;

  virtual CDataSource* pGetDataSource() noexcept = 0;
  // The integrity context of a write; none is kept yet (null).
  virtual void* pCreateIntegrityContext() = 0;
  virtual void ReservedU() noexcept = 0;

  virtual void ReservedV() noexcept = 0;
  virtual void OpenOrCreate(uint32_t mode, uint32_t options, const std::u16string& password) = 0;
  virtual bool bIsFillFinished() const noexcept = 0;
  // Called first by every write entry; a query waits there for its fill.
  virtual void PrepareRecordAccess() = 0;
  virtual void ResetKeyCursors() noexcept = 0;
  virtual bool bNegotiateOpenMode(uint32_t requested, bool temporary) = 0;
  virtual void ChangeOpenMode(uint32_t mode, bool keep) = 0;
  virtual bool bReadRecordByNumber(int64_t recordNumber, uint64_t options, uint32_t lockMode, bool commit) = 0;
  virtual int64_t wGetRecordCount() = 0;
  // Writes by record number (0: the current record).
  virtual bool bDelete(int64_t recordNumber) = 0;

  virtual bool bModify(int64_t recordNumber, uint32_t options) = 0;
  virtual bool bCross(int64_t recordNumber) = 0;
  virtual void DeleteAllRecords() = 0;
  virtual void UnlockRecord(int64_t recordNumber) = 0;
  virtual int32_t LockFile(uint32_t mode, uint32_t options) = 0;
  virtual void UnlockFile(uint32_t options) = 0;
  virtual void ReservedW() noexcept = 0;
  // 1 active, 2 crossed out, 4 deleted; 64 without a physical file.
  virtual uint32_t nGetRecordState(int64_t recordNumber) = 0;
  virtual uint32_t nReservedX() const noexcept = 0;

  virtual uint32_t nReservedY() const noexcept = 0;
  virtual uint32_t nConvertFrom(CDataSource& source, uint32_t options) = 0;
  // The password the file settings keep ("" when none).
  virtual const char16_t* pszGetPassword() const noexcept = 0;
  virtual void SetDescription(CFileDescription* description) noexcept = 0;
  virtual uint32_t nReservedZ() const noexcept = 0;
  virtual IIntegrityAccess* pGetIntegrityInterface() noexcept = 0;

  // Casts: the object itself; the query forms answer it only for the
  // query kinds (the third raises 72326 for any other); this interface.
  virtual IIntegrityAccess* pGetIntegrityInterface2() noexcept = 0;
  virtual CDataSource* pAsDataSource1() noexcept = 0;
  virtual CDataSource* pAsDataSource2() noexcept = 0;
  virtual CDataSource* pAsDataSource3() noexcept = 0;
  virtual CDataSource* pAsDataSource4() noexcept = 0;
  virtual CDataSource* pAsQuery() noexcept = 0;
  virtual CDataSource* pAsQuery2() noexcept = 0;
  virtual CDataSource* pAsQuery3() = 0;
  virtual IRecordAccess* pGetSelf() noexcept = 0;

 protected:
  ~IRecordAccess() = default;
};
