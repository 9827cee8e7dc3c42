// Writes and locks of a data file through its data source: the working
// record is added or written over a record number (0: the current
// record); deletes and cross-outs name the record. Every write needs the
// file open for writing.
#include <string>

#include "database/datasource/FileDataSource.h"
#include "database/datasource/FileDataSourceErrors.h"
#include "database/datasource/LinkIntegrity.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/DataFileLayout.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/records/RecordBuffer.h"
#include "database/records/SourceItem.h"
#include "database/records/SourceMemoItem.h"

namespace {

// Records count from 1: a new record is held back only by a file lock.
constexpr int64_t kNoLockedRecord = 0;

[[noreturn]] void RaiseNoSuchRecord(int64_t recordNumber, uint32_t location, const std::u16string& source) {
  const std::string digits = std::to_string(recordNumber);
  RaiseSourceError(kErrNoSuchRecord, location, std::u16string(digits.begin(), digits.end()), source);
}

// 70412 when the record number lies past the end of the file.
void RequireRecordSlot(CPhysicalFile& file, int64_t recordNumber, uint32_t location, const std::u16string& source) {
  try {
    file.GetRecordState(recordNumber);
  } catch (const CXException_EOF&) {
    RaiseNoSuchRecord(recordNumber, location, source);
  }
}

// The stored record of the number, released at the end of the scope;
// 70412 when the file has no such record or its slot is free.
class CStoredRecord {
 public:
  CStoredRecord(CPhysicalFile& file, int64_t recordNumber, uint32_t location, const std::u16string& source) {
    try {
      m_record = file.ReadRecord(recordNumber, nullptr);
    } catch (const CXException_EOF&) {
      RaiseNoSuchRecord(recordNumber, location, source);
    }
    // A deleted slot sits in the free chain: deleting it again would link
    // it twice.
    if (m_record->bIsFlag80()) {
      m_record->Release();
      RaiseNoSuchRecord(recordNumber, location, source);
    }
  }
  ~CStoredRecord() { m_record->Release(); }
  CStoredRecord(const CStoredRecord&) = delete;
  CStoredRecord& operator=(const CStoredRecord&) = delete;
  CRecordBuffer& operator*() const noexcept { return *m_record; }

 private:
  CRecordBuffer* m_record = nullptr;
};

// The access of a file open for writing only.
constexpr uint32_t kAccessWriteOnly = 0x40000000u;

}  // namespace

void CFileDataSource::RequireWriteAccess(uint32_t location) const {
  const CPhysicalFile* file = pGetPhysicalFile();
  // A closed file raises its own error at the write.
  if (!file || !file->bIsOpen()) return;
  const uint32_t access = file->nAccessMode();
  if (access != kAccessWriteOnly && access != kAccessReadWrite)
    RaiseSourceError(kErrNotOpenForWriting, location, LogicalName());
}

void CFileDataSource::CheckForcedIdentifier(uint32_t options, uint32_t location) const {
  if (!(options & (kWriteKeepIdentifier | kWriteTakeIdentifier))) return;
  const CSourceItem* id = pGetAutoIdItem();
  const CItemDescription* item = id ? id->pGetDescription() : nullptr;
  const uint8_t* value = item ? m_pRecordBuffer->pGetItemValue(*item, 0) : nullptr;
  if (!value) return;
  const bool negative = item->nItemType() == 24 ? nLoad64(value) < 0 : int32_t(nLoad32(value)) < 0;
  if (negative) RaiseSourceError(kErrNegativeIdentifier, location, item->Name(), LogicalName());
}

void CFileDataSource::MarkCurrentRecord(int64_t recordNumber, bool deleted) noexcept {
  if (recordNumber != wGetCurrentRecordNumber()) return;
  for (CRecordBuffer* record : {m_pRecordBuffer, m_pReadImage}) {
    record->ClearFlag10();
    deleted ? record->SetFlag80() : record->SetFlag40();
  }
}

void CFileDataSource::AfterWrite() {
  m_pReadImage->CopyFrom(*m_pRecordBuffer, kCloneNumbers | kCloneData);
  SetOut(false);
  SetFound(true);
  // The current key stands on the record written, so that the walk goes on
  // from it.
  if (m_currentKey >= 0 && m_keys[size_t(m_currentKey)].bPositioned()) ChangeKey(pszGetCurrentKeyName(), 0);
}

void CFileDataSource::AddRecordCore(uint32_t options) {
  RequireWriteAccess(8);
  if (CLocalFile* local = pLocal()) local->CheckRecordFree(this, kNoLockedRecord);
  CheckForcedIdentifier(options, 18);
  CLinkIntegrity links(*this, options);
  const CLinkPassScope scope(File(), &links);
  ClearIgnoredMemoAddresses(*m_pRecordBuffer);
  File().AddRecord(*m_pRecordBuffer, options);
}

void CFileDataSource::ClearIgnoredMemoAddresses(CRecordBuffer& record) const {
  for (const CSourceMemoItem* memo : m_memoItems) {
    const int32_t slot = memo->nGetMemoSlot();
    if (memo->nGetMemoMode() != kMemoModeIgnored || record.bIsMemoSlotMarked(slot) || record.bIsMemoLoaded(slot))
      continue;
    record.ClearMemoAddress(*memo->pGetDescription());
  }
}

bool CFileDataSource::bAddRecord(uint32_t options) {
  CFileLock lock(File());
  AddRecordCore(options);
  AfterWrite();
  return true;
}

bool CFileDataSource::bModifyRecord(int64_t recordNumber, uint32_t options) {
  CFileLock lock(File());
  CheckForcedIdentifier(options, 24);
  return bModifyAt(recordNumber, options);
}

bool CFileDataSource::bModifyAt(int64_t recordNumber, uint32_t options) {
  CPhysicalFile& file = File();
  CFileLock lock(file);
  const int64_t number = llCurrentOr(recordNumber);
  RequireWriteAccess(10);
  CLocalFile* local = pLocal();
  if (local) local->CheckRecordFree(this, number);
  // A free slot is no record to modify: writing it would put a record in
  // the free chain. Past the file the write extends it.
  try {
    if (file.GetRecordState(number) == kStateDeleted) RaiseNoSuchRecord(number, 24, LogicalName());
  } catch (const CXException_EOF&) {
  }
  // The record written is active, whatever a delete or cross-out of the
  // current record left marked in the working record.
  m_pRecordBuffer->ClearFlags80And40();
  CLinkIntegrity links(*this, options, kIntegrityModify);
  const CLinkPassScope scope(file, &links);
  links.Run([&] { file.WriteRecord(*m_pRecordBuffer, number, options); });
  m_pRecordBuffer->SetRecordNumber(number);
  if (local) local->UnlockRecordFor(this, number);  // the write ends the record's lock
  AfterWrite();
  return true;
}

bool CFileDataSource::bDeleteAt(int64_t recordNumber, uint32_t options) {
  CPhysicalFile& file = File();
  CFileLock lock(file);
  const int64_t number = llCurrentOr(recordNumber);
  RequireWriteAccess(9);
  CLocalFile* local = pLocal();
  if (local) local->CheckRecordFree(this, number);
  const CStoredRecord record(file, number, 7, LogicalName());
  // The record may go with the counter and time of the image the source
  // holds rather than as a write of its own.
  const CRecordBuffer* current = pGetCurrentRecordBuffer();
  if ((options & kWriteKeepStamp) && current) (*record).CopyStamp(*current);
  CLinkIntegrity links(*this, options, kIntegrityDelete);
  const CLinkPassScope scope(file, &links);
  links.Run([&] { file.DeleteRecord(*record, options); });
  if (local) local->UnlockRecordFor(this, number);
  MarkCurrentRecord(number, true);
  return true;
}

bool CFileDataSource::bCross(int64_t recordNumber) {
  CFileLock lock(File());
  return bCrossAt(recordNumber);
}

bool CFileDataSource::bCrossAt(int64_t recordNumber, uint32_t options) {
  CPhysicalFile& file = File();
  CFileLock lock(file);
  const int64_t number = llCurrentOr(recordNumber);
  RequireWriteAccess(12);
  if (CLocalFile* local = pLocal()) local->CheckRecordFree(this, number);
  const CStoredRecord record(file, number, 4, LogicalName());
  CLinkIntegrity links(*this, options, kIntegrityCrossOut);
  const CLinkPassScope scope(file, &links);
  // Crossed out already: crossing it again would count it twice.
  if (!(*record).bIsFlag40()) links.Run([&] { file.CrossRecord(*record, options); });
  MarkCurrentRecord(number, false);
  return true;
}

bool CFileDataSource::bLockRecord(int64_t recordNumber, uint32_t mode) {
  if (!pLocal()) {
    File().nLockRecord(llCurrentOr(recordNumber), mode);
    return true;
  }
  CLocalFile& file = LocalFile();
  CFileLock lock(file);
  const int64_t number = llCurrentOr(recordNumber);
  RequireRecordSlot(file, number, 29, LogicalName());
  file.LockRecordFor(this, number);
  return true;
}

void CFileDataSource::UnlockRecord(int64_t recordNumber) {
  if (!pLocal()) return File().UnlockRecord(llCurrentOr(recordNumber));
  CLocalFile& file = LocalFile();
  CFileLock lock(file);
  const int64_t number = llCurrentOr(recordNumber);
  RequireRecordSlot(file, number, 30, LogicalName());
  file.UnlockRecordFor(this, number);
}

int32_t CFileDataSource::LockFile(uint32_t mode, uint32_t options) {
  // A table of another kind keeps its own locks.
  if (!pLocal()) {
    File().nLockFile(mode, options);
    return 0;
  }
  CLocalFile& file = LocalFile();
  CFileLock lock(file);
  file.LockFileFor(this);
  return 0;
}

void CFileDataSource::UnlockFile(uint32_t options) {
  if (!pLocal()) return File().UnlockFile(options);
  CLocalFile& file = LocalFile();
  CFileLock lock(file);
  file.UnlockFileFor(this);
}

void CFileDataSource::ReleaseLocks() noexcept {
  auto* file = dynamic_cast<CLocalFile*>(pGetPhysicalFile());
  if (!file) return;
  CFileLock lock(*file);
  file->ReleaseLocksOf(this);
}

uint32_t CFileDataSource::nGetRecordState(int64_t recordNumber) {
  CPhysicalFile& file = File();
  CFileLock lock(file);
  return file.GetRecordState(llCurrentOr(recordNumber));
}
