// Writes on the rows of a query result and their way to the source. Each
// write waits for the fill. Executed with propagation and option 0, a
// write goes to the source's record first, then to the row; executed with
// write back allowed, the rows are written back in one pass, each by its
// state: a row that came from the source modifies (or deletes, or crosses
// out) its record, a row added to the result adds one. A row carried
// keeps the record it now stands for, so a pass that failed part way is
// finished by the next one.
#include "database/component/DatabaseModule.h"
#include "database/datasource/FileDataSourceErrors.h"
#include "database/datasource/QueryDataSource.h"
#include "database/datasource/QueryErrors.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/engine/core/EngineCore.h"
#include "database/foundation/EngineError.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/DataFile.h"
#include "database/memoryfile/MemoryFile.h"
#include "database/records/RecordBuffer.h"

namespace {

// The number of the source record a row keeps at the slot's offset.
int64_t llStoredNumber(const CRecordBuffer& row, uint32_t offset) noexcept {
  // Eight bytes, lowest first: 05 01 followed by six zeros is 5 + 256 = 261. Eight bytes of FF
  // read as -1, the mark of a row without a source record.
  uint64_t number = 0;
  for (uint32_t n = 0; n < 8; ++n) number |= uint64_t(row.pGetDataAt(offset)[n]) << (8 * n);
  return int64_t(number);
}

void StoreNumber(CRecordBuffer& row, uint32_t offset, int64_t number) noexcept {
  // The inverse of llStoredNumber: 261 is written as 05 01 and six zeros. The caller makes sure
  // that the row has room for the eight bytes.
  for (uint32_t n = 0; n < 8; ++n) row.pGetDataAt(offset)[n] = uint8_t(uint64_t(number) >> (8 * n));
}

}  // namespace

// Fills the source's current record from a row, without adding or modifying anything; the caller
// does that next. The source must already stand on the right record, since items that aren't part
// of the result keep what it holds.
void CQueryDataSource::CopyRowToSource(const CRecordBuffer& row, CFileDataSource& source) {
  // The pairs of items in m_rowCopy and m_memoCopy are bound to this source first, as the lists
  // are shared by all copies the query makes.
  BindRowCopy(source);
  CRecordBuffer& to = *source.pGetCurrentRecordBuffer();
  for (const SRowCopy& copy : m_rowCopy) {
    // An automatic identifier belongs to the source, so the row's value never overwrites it.
    if (copy.source->bIsAutomaticIdentifier()) continue;
    // Same type and width allow a plain copy of the bytes; otherwise the value is written with its
    // own size and fitted to the source's item.
    if (copy.result->nItemType() == copy.source->nItemType() && copy.result->nItemSize() == copy.source->nItemSize())
      to.WriteWholeItem(*copy.source, row.pGetItemValue(*copy.result, 0));
    else
      to.WriteRawValue(*copy.source, row.pGetItemValue(*copy.result, 0), copy.result->nItemSize(), 0);
    if (!row.bHasValue(*copy.result)) to.SetItemNull(*copy.source, false, -1);
  }
  for (const SRowCopy& copy : m_memoCopy)
    source.nCopyItemValue(*this, *copy.source, nullptr, *copy.result, const_cast<CRecordBuffer*>(&row));
}

// Writes carried to the source first.

namespace {

// The checks of a write carried to the source.
void CheckPropagation(const CQueryDataSource& query, const CDataSource* source, bool direct, int64_t record,
                      int64_t rows, uint32_t groupedLine, uint32_t directLine, uint32_t updatableLine,
                      uint32_t beyondLine) {
  // The line arguments only tell the error messages apart, but a beyondLine of 0 also turns the
  // last check off. Record 0, the current one, passes that check: with 10 rows, 11 is refused and
  // 0 isn't.
  if (query.nGetKind() == kSourceUnion) RaiseQueryError(kErrGroupedResult, groupedLine, query.LogicalName());
  if (direct && source && !source->bIsDirectTable() && !source->bIsQuery())
    RaiseQueryError(kErrSourceNotDirect, directLine, query.LogicalName());
  if (!source || !source->bIsUpdatable()) RaiseQueryError(kErrSourceNotUpdatable, updatableLine, query.LogicalName());
  if (beyondLine && record > rows) {
    const std::string digits = std::to_string(record);
    RaiseQueryError(kErrRecordBeyondResult, beyondLine, std::u16string(digits.begin(), digits.end()),
                    query.LogicalName());
  }
}

}  // namespace

bool CQueryDataSource::bAddRecord(uint32_t options) {
  PrepareRecordAccess();
  CRecordBuffer& row = *pGetCurrentRecordBuffer();
  CFileDataSource* source = pGetFileSource();
  const uint32_t leading = pGetFileDescription()->nLeadingBytes();
  // A new row has no source record yet, so the slot gets -1 before anything else. A row without
  // leading room for the slot is left alone.
  if (source && leading >= source->nGetRecordNumberSlotSize()) StoreNumber(row, source->nGetRecordNumberSlotOffset(), -1);
  if (m_bPropagateToSource && m_bOption0) {
    CheckPropagation(*this, m_pSource, true, 0, 0, 14, 15, 22, 0);
    CopyRowToSource(row, *source);
    source->bAddRecord(options);
    // The source's new position is noted in the row, so a later modify or delete of this row finds
    // the record just added.
    CopySourcePosition(*source, row);
  }
  // The result changes last; when a check or the source raises, the row isn't added here either.
  return CFileDataSource::bAddRecord(options);
}

bool CQueryDataSource::bModifyRecord(int64_t recordNumber, uint32_t options) {
  PrepareRecordAccess();
  if (m_bPropagateToSource && m_bOption0) {
    const int64_t rows = pGetPhysicalFile()->wCountRecords();
    CheckPropagation(*this, m_pSource, false, recordNumber, rows, 16, 0, 21, 25);
    CFileDataSource* source = pGetFileSource();
    CRecordBuffer& row = *pGetCurrentRecordBuffer();
    // The row's stored number brings the source to its record, and the row is then copied over it.
    // If the source can't be placed, only the result's row is modified.
    if (source->GotoStoredRecordNumber(row)) {
      CopyRowToSource(row, *source);
      source->bModifyRecord(0, options);
    }
  }
  return CFileDataSource::bModifyRecord(recordNumber, options);
}

bool CQueryDataSource::bDeleteAt(int64_t recordNumber, uint32_t options) {
  PrepareRecordAccess();
  if (m_bPropagateToSource && m_bOption0) {
    const int64_t rows = pGetPhysicalFile()->wCountRecords();
    CheckPropagation(*this, m_pSource, true, recordNumber, rows, 17, 18, 23, 26);
    CFileDataSource* source = pGetFileSource();
    // The stored number is taken from the current row, so the row asked for is read first. Number
    // 0 means the current row is already the one.
    if (recordNumber != 0) bReadRecord(recordNumber, kReadRecordItself, 0, true);
    if (source->GotoStoredRecordNumber(*pGetCurrentRecordBuffer())) source->bDeleteAt(0, options);
  }
  return CFileDataSource::bDeleteAt(recordNumber, options);
}

bool CQueryDataSource::bCrossAt(int64_t recordNumber, uint32_t options) {
  PrepareRecordAccess();
  if (m_bPropagateToSource && m_bOption0) {
    const int64_t rows = pGetPhysicalFile()->wCountRecords();
    CheckPropagation(*this, m_pSource, true, recordNumber, rows, 19, 20, 24, 27);
    CFileDataSource* source = pGetFileSource();
    // As in bDeleteAt, the row must be current before its stored number can lead to the source's
    // record.
    if (recordNumber != 0) bReadRecord(recordNumber, kReadRecordItself, 0, true);
    if (source->GotoStoredRecordNumber(*pGetCurrentRecordBuffer())) source->bCrossAt(0, options);
  }
  return CFileDataSource::bCrossAt(recordNumber, options);
}

// The write back of every row.

void CQueryDataSource::WriteResultToSource() {
  PrepareRecordAccess();
  // A query that was never executed has no rows to carry, so this is no error, while a refused
  // write back is.
  if (!m_bExecuted) return;
  if (!m_bWriteBackAllowed) RaiseQueryError(kErrWriteBackRefused, 3, LogicalName());
  CFileDataSource* source = pGetFileSource();
  if (!source) return;
  const uint32_t leading = pGetFileDescription()->nLeadingBytes();
  // Without room for the slot, rows can't tell which record they came from, so nothing is written.
  if (leading < source->nGetRecordNumberSlotSize()) return;
  const uint32_t offset = source->nGetRecordNumberSlotOffset();
  CPhysicalFile& file = *pGetPhysicalFile();
  CMemoryFile* memory = pMemoryFile();
  CXError errors;
  for (int64_t number = 1;; ++number) {
    CRecordBuffer* row = nullptr;
    try {
      // The lock covers just the read of one row, and isn't held while the source is written.
      CFileLock lock(file);
      row = file.ReadRecord(number, nullptr);
    } catch (const CXException_EOF&) {
      break;
    } catch (_CXErrorModule7& error) {
      // A row that can't be read is noted and passed over; the rest still go through, and the
      // collected errors are raised at the end.
      RecordFillError(errors, kErrWriteBackFailed, error.Error(), number, LogicalName());
      continue;
    } catch (...) {
      CXError internal;
      internal.SetError(DatabaseModuleInfo(), kErrWriteBackReadFailure);
      internal.AddText(InternalErrorText(kModuleQuery, 9).c_str());
      RecordFillError(errors, kErrWriteBackFailed, internal, number, LogicalName());
      continue;
    }
    try {
      const int64_t stored = llStoredNumber(*row, offset);
      const bool deleted = row->bIsFlag80(), crossed = row->bIsFlag40();
      // Any number below 1 means no source record. If such a row is also deleted, there is nothing
      // to do in the source.
      if (stored < 1) {
        // A row of the result alone: added (crossed out after, when it is).
        if (!deleted) {
          source->pGetCurrentRecordBuffer()->SetRecordNumber(-1);
          CopyRowToSource(*row, *source);
          source->bAddRecord(0);
          if (crossed) source->bCrossAt(0, 0);
          // The row now stands for the record just added: if that is 57, the next pass modifies 57
          // instead of adding a second copy.
          StoreNumber(*row, offset, source->wGetCurrentRecordNumber());
        }
      } else if (deleted) {
        if (source->bReadRecord(stored, kReadRecordItself, 0, true)) source->bDeleteAt(stored, 0);
        // With -1 stored and the row deleted, a later pass does nothing for it.
        StoreNumber(*row, offset, -1);
      } else if (source->bReadRecord(stored, kReadRecordItself, 0, true)) {
        CopyRowToSource(*row, *source);
        // The read before this line put the source on the stored record, which keeps the items the
        // result doesn't carry at their present values.
        source->bModifyRecord(stored, 0);
        if (crossed) source->bCrossAt(stored, 0);
      }
      // The row keeps the record it stands for now.
      if (memory) {
        CFileLock lock(file);
        // The number was changed in the buffer that was read, so it is also put into the row kept
        // in memory, under the file's lock.
        if (auto* kept = const_cast<CRecordBuffer*>(memory->pRecord(number))) StoreNumber(*kept, offset, llStoredNumber(*row, offset));
      }
    } catch (_CXErrorModule7& error) {
      RecordFillError(errors, kErrWriteBackFailed, error.Error(), number, LogicalName());
    } catch (const std::bad_alloc&) {
      // Lack of memory ends the whole pass instead of being noted for one row. The row is released
      // here because the common release below is skipped.
      row->Release();
      throw;
    } catch (...) {
      CXError internal;
      internal.SetError(DatabaseModuleInfo(), kErrWriteBackWriteFailure);
      internal.AddText(InternalErrorText(kModuleQuery, 7).c_str());
      RecordFillError(errors, kErrWriteBackFailed, internal, number, LogicalName());
    }
    row->Release();
  }
  // Raised only after the last row, so an error here doesn't mean that nothing was written; the
  // other rows may have reached the source.
  if (errors.nLevel != kErrorLevelNone) {
    _CXErrorModule7 raised;
    raised.Error().CopyFrom(errors);
    throw raised;
  }
}

// The current record between the result and the open data source of its
// source's name.

void CQueryDataSource::CopyRecordToSourceFile() {
  auto* query = dynamic_cast<CQueryDataSource*>(m_pSource);
  CFileDataSource* target = query;
  // When the source isn't itself a query, the target is the open data source of the same name,
  // which may be another object than m_pSource. With none open, nothing is copied.
  if (!target && m_pSource) target = dynamic_cast<CFileDataSource*>(Core().pFindOpenDataSource(m_pSource->LogicalName()));
  if (!target) return;
  CopyRowToSource(*pGetCurrentRecordBuffer(), *target);
  // Goes on down through queries on queries: for A over B over a file, A's record goes to B, then
  // B's to the file. Only current records change; nothing is added or modified on the way.
  if (query) query->CopyRecordToSourceFile();
}

void CQueryDataSource::CopyRecordFromSourceFile() {
  auto* query = dynamic_cast<CQueryDataSource*>(m_pSource);
  // The inner query is refreshed first, so values climb from the bottom: the file to B, then B to
  // A. In the other order A would get B's old values.
  if (query) query->CopyRecordFromSourceFile();
  CFileDataSource* from = query;
  if (!from && m_pSource) from = dynamic_cast<CFileDataSource*>(Core().pFindOpenDataSource(m_pSource->LogicalName()));
  if (!from) return;
  // Bound after the inner call and for this source, so that the pairs walked below match its
  // items.
  BindRowCopy(*from);
  CRecordBuffer& row = *pGetCurrentRecordBuffer();
  const CRecordBuffer& source = *from->pGetCurrentRecordBuffer();
  for (const SRowCopy& copy : m_rowCopy)
    if (copy.result->nItemType() == copy.source->nItemType() && copy.result->nItemSize() == copy.source->nItemSize())
      row.WriteWholeItem(*copy.result, source.pGetItemValue(*copy.source, 0));
}
