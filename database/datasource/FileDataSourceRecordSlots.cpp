// The record-number slot of a data file's data source: the rows of views
// and results keep there the number of the file record behind them.
#include <cstring>

#include "database/datasource/FileDataSource.h"
#include "database/datasource/FileDataSourceErrors.h"
#include "database/engine/EngineErrors.h"
#include "database/localfile/LocalFile.h"
#include "database/records/RecordBuffer.h"

// Keeps a file record's number inside the data of a row, so that the row can later lead back to
// that record. The slot is declared on first use and given its offset in the row; the store
// methods then write the number there as eight bytes, and the goto method reads it back and reads
// the record. The offset belongs to the source, so the rows passed must share that layout. It is
// checked against the row's size before the bytes are touched.
const CFileDataSource::SRecordNumberSlot& CFileDataSource::pDeclareRecordNumberSlot() {
  if (!m_pRecordNumberSlot) m_pRecordNumberSlot = std::make_unique<SRecordNumberSlot>();
  return *m_pRecordNumberSlot;
}

uint32_t CFileDataSource::nGetRecordNumberSlotOffset() const noexcept {
  return m_pRecordNumberSlot ? m_pRecordNumberSlot->offset : 0;
}

void CFileDataSource::SetRecordNumberSlotOffset(uint32_t offset) {
  pDeclareRecordNumberSlot();
  m_pRecordNumberSlot->offset = offset;
}

uint32_t CFileDataSource::nSlotOffsetIn(const CRecordBuffer& row) const {
  const uint32_t offset = nGetRecordNumberSlotOffset();
  // The offset is compared first, so that the unsigned subtraction cannot wrap. With 20 bytes of
  // data and a slot of 8, offset 12 passes and 13 raises, as 7 bytes are left.
  if (offset > row.nGetDataSize() || row.nGetDataSize() - offset < nGetRecordNumberSlotSize())
    RaiseSourceError(kErrInternalFailure, 44, LogicalName());
  return offset;
}

namespace {

void WriteNumber(CRecordBuffer& row, uint32_t offset, int64_t number) {
  uint8_t bytes[8];
  // Lowest byte first whatever the platform's order: 258 is stored as 2, 1 and six zeros.
  // GotoStoredRecordNumber must read in the same order.
  for (size_t n = 0; n < sizeof bytes; ++n) bytes[n] = uint8_t(uint64_t(number) >> (8 * n));
  std::memcpy(row.pGetDataAt(offset), bytes, sizeof bytes);
}

}  // namespace

void CFileDataSource::StoreRecordNumber(CRecordBuffer& row) const {
  CFileLock lock(File());
  WriteNumber(row, nSlotOffsetIn(row), wGetCurrentRecordNumber());
}

void CFileDataSource::StoreNoRecordNumber(CRecordBuffer& row) const {
  CFileLock lock(File());
  // Read back, -1 is below 1, so GotoStoredRecordNumber sets the source out without a read.
  WriteNumber(row, nSlotOffsetIn(row), -1);
}

bool CFileDataSource::GotoStoredRecordNumber(const CRecordBuffer& row) {
  CFileLock lock(File());
  const uint32_t offset = nSlotOffsetIn(row);
  const uint8_t* bytes = row.pGetDataAt(offset);
  uint64_t number = 0;
  // Widened before the shift, as a shift of an int by 32 or more would be undefined.
  for (size_t n = 0; n < 8; ++n) number |= uint64_t(bytes[n]) << (8 * n);
  // The record is read, so that the working record holds what its number
  // names.
  if (int64_t(number) < 1 || !bReadRecord(int64_t(number), kReadRecordItself, 0, true)) {
    SetOut(true);
    return false;
  }
  return true;
}
