// The record as it is on disk before a write, checked against the image
// the writer read when it asks for concurrent changes to be refused.
#include "database/localfile/BufferHolder.h"
#include "database/localfile/ConcurrentChange.h"
#include "database/localfile/LocalFile.h"
#include "database/records/RecordBuffer.h"

namespace {

bool bDeleted(const CRecordBuffer& record) noexcept { return record.bIsFlag80(); }
bool bCrossedOut(const CRecordBuffer& record) noexcept { return !record.bIsFlag80() && record.bIsFlag40(); }

}  // namespace

CRecordBuffer* CLocalFile::ReadOldRecord(int64_t recordNumber, const CRecordBuffer& previous,
                                         const CRecordBuffer* current, const std::u16string* checkingSource,
                                         bool* created) {
  CFileLock lock(*this);
  RequireOpen();
  *created = !m_dataFile->bSlotInFile(recordNumber, m_dataFile->Stream().nGetLength());
  // With this file's memo slots, so that the old memos can be read.
  BufferHolder disk(*created ? pCreateDefaultRecord() : ReadRecord(recordNumber, nullptr));
  disk->SetRecordNumber(recordNumber);
  if (!checkingSource || *created || (bDeleted(previous) && bDeleted(*disk))) return disk.release();
  if ((previous.bIsActive() && !disk->bIsActive()) || (bCrossedOut(previous) && bDeleted(*disk)))
    RaiseConcurrentChange(*this, std::u16string(), *checkingSource);
  const CRecordBuffer* image = bDeleted(previous) ? current : &previous;
  if (!image || image->llGetRecordNumber() != recordNumber) return disk.release();
  const std::u16string changed = pszListChangedItems(*m_description, *image, *disk);
  if (changed.empty()) return disk.release();
  RaiseConcurrentChange(*this, changed, *checkingSource);
}
