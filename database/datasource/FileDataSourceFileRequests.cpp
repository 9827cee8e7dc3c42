// Requests a file data source hands on to its physical file.
#include "common/values/CTypedValue.h"
#include "database/datasource/FileDataSource.h"
#include "database/descriptions/ConnectionDescription.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/records/RecordBuffer.h"
#include "database/records/SourceItem.h"

uint32_t CFileDataSource::nFileRequestA(uint32_t option) {
  // With no physical file there is nothing to notify, and the answer is 0.
  CPhysicalFile* file = pGetPhysicalFile();
  return file ? file->NoticeClosing(this, option) : 0;
}

// Opening the file may throw, which a noexcept method cannot let out, so a failure is answered as
// false. False therefore means either within the record count or not known.
bool CFileDataSource::nFileRequestB(int64_t recordNumber) noexcept {
  try {
    OpenFileLazily(kAccessReadWrite);
    return pGetPhysicalFile()->bIsBeyondRecordCount(recordNumber);
  } catch (...) {
    return false;
  }
}

bool CFileDataSource::bHasDataStream() const noexcept {
  const CPhysicalFile* file = pGetPhysicalFile();
  return file && file->bIsDataStreamOpen();
}

void CFileDataSource::DeleteAllRecords() {
  OpenFile(kAccessReadWrite, false);
  // File is asked for after the opening, because a closed source may hold no file before it. The
  // lock then covers both the emptying and the reset of the cursors.
  CPhysicalFile& file = File();
  CFileLock lock(file);
  file.ResetFiles();
  // No entry of any key is left to stand on.
  ForgetRecords();
}

void CFileDataSource::ForgetRecords() {
  ResetKeyCursors();
  // The number -1 stands for no record, the same value bGetItemValueOfRecord uses when there is no
  // record buffer.
  m_pReadImage->SetRecordNumber(-1);
  m_pRecordBuffer->SetRecordNumber(-1);
  SetOut(true);
  SetFound(false);
}

bool CFileDataSource::bGetItemValueOfRecord(const std::u16string& itemName, int64_t recordNumber, CTypedValue& out) {
  OpenFileLazily(m_nOpenMode);
  OpenFile(kAccessRead, false);
  CPhysicalFile& file = File();
  const CSourceItem& item = pGetItemByNameOrNumber(itemName);
  CFileLock lock(file);
  // The result is emptied before the first way out, so a false answer leaves no value from an
  // earlier call in it.
  out.nSetFromBytes(nullptr, 0, kTypeBuffer);
  const int64_t working = m_pRecordBuffer ? m_pRecordBuffer->llGetRecordNumber() : -1;
  // Record 0 means the working record. With record 12 in the buffer, asking for 0 or 12 skips the
  // state test, while asking for 15 needs record 15 to be active.
  const bool other = recordNumber != 0 && recordNumber != working;
  try {
    // A record deleted or crossed out holds no value to give.
    if (other && file.GetRecordState(recordNumber) != kStateActive) return false;
    file.GetItemValueOfRecord(*item.pGetDescription(), recordNumber, m_pRecordBuffer, out);
  } catch (const CXException_EOF&) {
    return false;
  }
  return true;
}

bool CFileDataSource::bCheckKeyValue(const CItemDescription& key, const uint8_t* value, int32_t length,
                                     int64_t minimum, int64_t maximum, bool* found) {
  return File().CheckKeyValue(key, value, length, minimum, maximum, found) != 0;
}

int32_t CFileDataSource::nKeyQuery(const std::u16string& itemName) {
  const CSourceItem& item = pGetItemByNameOrNumber(itemName);
  return File().nQueryKey(*item.pGetDescription(), 0);
}

// Found needs both the searched value and the range to match; out needs a filtered key and a
// record outside its range. A record inside the range with another value is thus neither found nor
// out. The answer is the out flag, not the found flag.
bool CFileDataSource::bCheckRecord(const char16_t* keyName) {
  CFileLock lock(File());
  const int32_t key = nResolveKey(keyName);
  RequireKey(key, keyName);
  const SKeyState& state = m_keys[size_t(key)];
  bool value = false, range = false;
  File().CheckRecord(uint32_t(key), state, &value, &range);
  SetFound(value && range);
  SetOut(state.filtered && !range);
  return m_out;
}

uint32_t CFileDataSource::nGetMemorySize() const noexcept {
  return uint32_t(sizeof(CFileDataSource)) + (m_pRecordBuffer ? m_pRecordBuffer->nGetMemorySize() : 0);
}
