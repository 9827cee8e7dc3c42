// The non-throwing entry points of the file data source: every failure is
// copied into the caller's error object (when given), with the number the
// language sees, and answered by 0.
#include "database/datasource/FileDataSource.h"
#include "database/datasource/GuardedCall.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/records/RecordBuffer.h"

// Gives callers that cannot take exceptions a way to the record operations, by running each inside
// GuardedEntry with a number of its own. The add and modify entries take a caller's buffer, copy
// it into the working record and let the throwing method write from there, so the source's
// previous working record is lost even if the write then fails. The clone and create entries hand
// out buffers that the caller releases.
CRecordBuffer* CFileDataSource::pCloneRecordBufferSafe(uint32_t mode, const CRecordBuffer* record, CXError* error) {
  return GuardedEntry(error, 52, [&] { return pCloneRecordBuffer(record, mode); });
}

bool CFileDataSource::bReadByKeySafe(const char16_t* keyName, uint32_t walk, int64_t count, uint64_t options,
                                     CXError* error) {
  return GuardedEntry(error, 53, [&] { return bReadByKey(keyName, walk, count, options); });
}

bool CFileDataSource::bReadRecordSafe(int64_t recordNumber, uint64_t options, CXError* error) {
  // The read of a caller that takes no exception.
  constexpr uint64_t kReadQuiet = 0x2000000;
  // The lock mode is worked out from the caller's own options, without the bit added here.
  return GuardedEntry(error, 54,
                      [&] { return bReadRecord(recordNumber, options | kReadQuiet, nLockModeOf(options), true); });
}

bool CFileDataSource::bAddRecordFromSafe(const CRecordBuffer& record, uint32_t mode, CXError* error) {
  return GuardedEntry(error, 56, [&] {
    // The record's memos are added with it.
    CopyIntoWorkingRecord(record);
    return bAddRecord(mode);
  });
}

bool CFileDataSource::bModifyRecordFromSafe(const CRecordBuffer& record, const CRecordBuffer* readImage, uint32_t mode,
                                            CXError* error) {
  return GuardedEntry(error, 57, [&] {
    CopyIntoWorkingRecord(record);
    // A read image given replaces the source's own before the write; without one, the image of the
    // last read stays.
    if (readImage) CopyRecordBuffer(*readImage, *m_pReadImage, kCloneMemos | kCloneNumbers | kCloneData);
    // The number comes from the caller's record, not from where the source stands; 0 would mean
    // the current record.
    return bModifyRecord(record.llGetRecordNumber(), mode);
  });
}

bool CFileDataSource::bDeleteRecordSafe(const CRecordBuffer& record, uint32_t mode, CXError* error) {
  // Just the number of the record passed is used; bDeleteAt reads the stored record itself.
  return GuardedEntry(error, 58, [&] { return bDeleteAt(record.llGetRecordNumber(), mode); });
}

CRecordBuffer* CFileDataSource::pCreateRecordBufferSafe(CXError* error) {
  // The return type is spelled out because nullptr and the buffer pointer would otherwise be
  // deduced as two different types.
  return GuardedEntry(error, 55, [&]() -> CRecordBuffer* {
    CFileLock lock(File());
    const CFileDescription* description = File().pGetDescription();
    // A file without a description gives null without raising an error, so null alone does not
    // mean that the error object was filled.
    if (!description) return nullptr;
    CRecordBuffer* record = CRecordBuffer::pCreate(*description, pRecordFile());
    // Marks the buffer as no record of the file yet; 0 would not do, as writes take it for the
    // current record.
    record->SetRecordNumber(-1);
    return record;
  });
}

int32_t CFileDataSource::nFilterConditionSafe(const char16_t* condition, std::u16string* key, CXError* error) {
  return GuardedEntry(error, 60, [&] {
    // Worked out before key is assigned, so a condition that raises leaves the caller's string as
    // it was.
    const std::u16string walked = pszFilterCondition(condition);
    if (key) *key = walked;
    return 1;
  });
}
