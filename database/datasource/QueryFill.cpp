// The fill of a query result: the rows of the source read one by one and
// kept as the result's records, the limits applied while filling when the
// source's order allows it (else once the rows are all there), duplicates
// removed and the rows put in the sort item's order.
#include <algorithm>

#include "database/component/DatabaseModule.h"
#include "database/component/EngineManager.h"
#include "database/component/EscapeCheck.h"
#include "database/context/DatabaseContext.h"
#include "database/datasource/QueryDataSource.h"
#include "database/datasource/QueryErrors.h"
#include "database/datasource/QueryFillJob.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/localfile/DataFile.h"
#include "database/foundation/EngineError.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/memoryfile/MemoryFile.h"
#include "database/records/RecordBuffer.h"

namespace {

// The position a failure names: none.
constexpr int64_t kNoPosition = -1;

// The row buffer of one fill, given back at its end.
class CFillRow {
 public:
  explicit CFillRow(const CFileDescription& description) : m_row(CRecordBuffer::pCreate(description)) {}
  ~CFillRow() { m_row->Release(); }
  CFillRow(const CFillRow&) = delete;
  CFillRow& operator=(const CFillRow&) = delete;
  CRecordBuffer& operator*() const noexcept { return *m_row; }

 private:
  CRecordBuffer* m_row;
};

}  // namespace

void CQueryDataSource::RecordFillError(CXError& errors, uint32_t code, const CXError& failure, int64_t position,
                                       const std::u16string& name) {
  if (errors.nLevel == kErrorLevelNone) {
    errors.SetError(DatabaseModuleInfo(), code, name.c_str());
    errors.AddText(InternalErrorText(kModuleQuery, 5).c_str());
  }
  CXError nested;
  nested.CopyFrom(failure);
  if (position != kNoPosition) nested.SetInfoItem(EIT_RECNUM, &position);
  errors.AddInnerError(&nested, true, true);
}

const CItemDescription* CQueryDataSource::pResultItemFor(const CItemDescription& sourceItem,
                                                         const CFileDataSource&) const {
  const CFileDescription* own = pGetFileDescription();
  return own ? own->pFindItem(sourceItem.Name()) : nullptr;
}

void CQueryDataSource::BindRowCopy(const CFileDataSource& source) {
  const CFileDescription* from = source.pGetFileDescription();
  if (from == m_rowCopySource && from) return;
  for (auto& [description, bound] : m_boundCopies) {
    if (description != from) continue;
    m_rowCopy = bound.plain;
    m_memoCopy = bound.memos;
    m_rowCopySource = from;
    return;
  }
  m_rowCopy.clear();
  m_memoCopy.clear();
  for (uint32_t n = 0; from && n < from->nGetItemCount(); ++n) {
    const CItemDescription* other = from->pGetItem(n);
    if (other->bIsComposite() || other->nItemSize() == 0) continue;
    const CItemDescription* item = pResultItemFor(*other, source);
    if (!item || item->bIsComposite() || item->nItemSize() == 0) continue;
    (item->bIsMemo() || other->bIsMemo() ? m_memoCopy : m_rowCopy).push_back({item, other});
  }
  m_rowCopySource = from;
  if (from) m_boundCopies.push_back({from, {m_rowCopy, m_memoCopy}});
}

void CQueryDataSource::CopySourceValues(CFileDataSource& source, CRecordBuffer& row, bool fresh) {
  BindRowCopy(source);
  const CRecordBuffer* from = source.pGetCurrentRecordBuffer();
  if (fresh) {
    row.ReleaseAllMemos();
    row.ClearFlags80And40();
  }
  for (const SRowCopy& copy : m_rowCopy) {
    const bool hasValue = from->bHasValue(*copy.source);
    if (copy.result->nItemType() == copy.source->nItemType() && copy.result->nItemSize() == copy.source->nItemSize()) {
      row.WriteWholeItem(*copy.result, from->pGetItemValue(*copy.source, 0));
    } else {
      row.WriteRawValue(*copy.result, from->pGetItemValue(*copy.source, 0), copy.source->nItemSize(), 0);
    }
    if (!hasValue) row.SetItemNull(*copy.result, false, -1);
  }
  for (const SRowCopy& copy : m_memoCopy) nCopyItemValue(source, *copy.result, &row, *copy.source, nullptr);
}

void CQueryDataSource::AppendSourceRow(CFileDataSource& source, CRecordBuffer& row) {
  CopySourceValues(source, row, true);
  CopySourcePosition(source, row);
  CPhysicalFile& file = *pGetPhysicalFile();
  try {
    file.AddRecord(row, 0);
  } catch (_CXErrorModule7& error) {
    if (error.Error().nCode != int32_t(kErrMemoryBudget) || !m_bResultOnDisk || bIsOnDisk()) throw;
    MoveResultToDisk(true);
    pGetPhysicalFile()->AddRecord(row, 0);
  }
}

void CQueryDataSource::CopySourcePosition(CFileDataSource& source, CRecordBuffer& row) {
  if (m_bResultOnDisk || pGetFileDescription()->nLeadingBytes() < source.nGetRecordNumberSlotSize()) return;
  source.StoreRecordNumber(row);
}

void CQueryDataSource::RestoreSourceRecordPosition(const CRecordBuffer& row) {
  if (CFileDataSource* source = pGetFileSource()) source->GotoStoredRecordNumber(row);
}

void CQueryDataSource::LockSourceFiles() {
  CFileDataSource* source = pGetFileSource();
  if (!source) return;
  try {
    m_nSourceLockState = source->LockFile(2, 0);
  } catch (_CXErrorModule7& error) {
    const uint32_t code = uint32_t(error.Error().nCode);
    const bool passes = code == 70909 || (code >= 71301 && code <= 71313) || code == 72802 || code == 72803;
    if (passes) throw;
  }
}

void CQueryDataSource::RestoreSourceLocks() {
  CFileDataSource* source = pGetFileSource();
  if (!source || source->nGetPhysicalKind() == uint32_t(kPhysicalMemory)) return;
  if (m_nSourceLockState == 0 || m_nSourceLockState == 1)
    source->UnlockFile(0);
  else
    source->LockFile(uint32_t(m_nSourceLockState), 0);
}

void CQueryDataSource::StartFill(const SConditionText& condition, const CItemDescription* key, uint64_t readFlags,
                                 CXError& errors) {
  if (m_bAsynchronous) return StartAsynchronousFill(condition, key, readFlags);
  CFileDataSource* source = pGetFileSource();
  if (!source) return;
  CFillRow row(*pGetFileDescription());
  FillRows(*source, key, readFlags, errors, *row, nullptr);
}

bool CQueryDataSource::bReadSourceRow(CFileDataSource& source, const CItemDescription* key, uint32_t walk,
                                      uint64_t readFlags, CXError& errors, int64_t* lastFailure, CQueryFillJob* job) {
  const uint32_t lockMode = (readFlags & kReadLockForWriteBack) ? 2 : 0;
  const uint64_t options = (readFlags | kReadRecordItself) & ~(kReadLockForWriteBack | kReadSourceOrderIsDistinct);
  // A row read whose lock failed is locked again, not read past.
  bool read = false, found = false;
  for (;;) {
    CXError failure;
    try {
      if (!read) {
        if (m_bEscape && pGetContext()) CheckEscape(pGetContext()->Manager());
        found = key ? source.bReadOnKeyRaw(*key, walk, 1, options) : source.bReadInRecordOrder(walk, 1, options);
        read = true;
      }
      if (found && lockMode) source.bLockRecord(source.wGetCurrentRecordNumber(), lockMode);
      return found;
    } catch (_CXErrorModule7& error) {
      if (uint32_t(error.Error().nCode) == kErrEscapePressed) throw;
      failure.CopyFrom(error.Error());
    } catch (const std::bad_alloc&) {
      throw;
    } catch (...) {
      failure.SetError(DatabaseModuleInfo(), kErrFillReadFailure);
      failure.AddText(InternalErrorText(kModuleQuery, 6).c_str());
    }
    if (job) {
      if (!bReportFillError(failure, *job)) return false;
      continue;
    }
    const int64_t position = source.wGetCurrentRecordNumber();
    if (position == *lastFailure) {
      _CXErrorModule7 again;
      again.Error().CopyFrom(failure);
      throw again;
    }
    *lastFailure = position;
    RecordFillError(errors, kErrFillFailed, failure, position, LogicalName());
    read = false;
    if (walk == kWalkFirst) walk = kWalkNext;
    if (walk == kWalkLast) walk = kWalkPrevious;
    if (pGetContext()) pGetContext()->Manager().PumpMessages();
  }
}

void CQueryDataSource::AppendGuarded(CFileDataSource& source, CRecordBuffer& row, CXError& errors,
                                     CQueryFillJob* job) {
  if (m_bResultOnDisk) return AppendSourceRow(source, row);
  for (;;) {
    try {
      return AppendSourceRow(source, row);
    } catch (_CXErrorModule7& error) {
      if (job && bReportFillError(error.Error(), *job)) continue;
      if (!job) RecordFillError(errors, kErrFillFailed, error.Error(), source.wGetCurrentRecordNumber(), LogicalName());
      return;
    } catch (const std::bad_alloc&) {
      throw;
    } catch (...) {
      CXError internal;
      internal.SetError(DatabaseModuleInfo(), kErrFillAppendFailure);
      internal.AddText(InternalErrorText(kModuleQuery, 8).c_str());
      if (job && bReportFillError(internal, *job)) continue;
      if (!job) RecordFillError(errors, kErrFillFailed, internal, source.wGetCurrentRecordNumber(), LogicalName());
      return;
    }
  }
}

void CQueryDataSource::FillRows(CFileDataSource& source, const CItemDescription* key, uint64_t readFlags,
                                CXError& errors, CRecordBuffer& row, CQueryFillJob* job) {
  const uint32_t next = m_bReadBackward ? kWalkPrevious : kWalkNext;
  PrepareFill();
  if (m_bCountOnly) return CountRows();
  const bool limited = m_nLimitKind != kLimitNone && bLimitAppliesWhileFilling();
  int64_t skip = m_bOffsetAfterFill ? 0 : m_nLimitOffset;
  const int64_t skipped = skip;
  int64_t lastFailure = kNoPosition;
  CEngineManager* manager = pGetContext() ? &pGetContext()->Manager() : nullptr;
  bool found = bReadSourceRow(source, key, m_bReadBackward ? kWalkLast : kWalkFirst,
                              readFlags & ~kReadSourceOrderIsDistinct, errors, &lastFailure, job);
  int64_t kept = 0;
  while (found) {
    if (job && job->bCancelled()) break;
    if (limited && skip > 0) {
      --skip;
    } else {
      AppendGuarded(source, row, errors, job);
      ++kept;
    }
    if (limited && kept >= m_nLimitEnd - skipped) break;
    if (m_bSingleRow) break;
    if (manager && !job) manager->PumpMessages();
    found = bReadSourceRow(source, key, next, readFlags, errors, &lastFailure, job);
  }
}

void CQueryDataSource::CountRows() {
  CFileDataSource* source = pGetFileSource();
  const CFileDescription* description = pGetFileDescription();
  if (!source || !description || description->nGetItemCount() == 0) return;
  const int64_t count = source->wGetRecordCount();
  CFillRow row(*description);
  (*row).WriteRawValue(*description->pGetItem(0), reinterpret_cast<const uint8_t*>(&count), sizeof count, 0);
  CPhysicalFile& file = *pGetPhysicalFile();
  if (file.wCountRecords() != 0)
    file.WriteRecord(*row, 1, 0);
  else
    file.AddRecord(*row, 0);
}

void CQueryDataSource::FinishFill(const SConditionText& condition, const CItemDescription* key, uint64_t readFlags) {
  if (m_bLockSourceFiles) RestoreSourceLocks();
  m_bExecuted = true;
  if (key) EndSourceFilter(condition, key);
  CMemoryFile* memory = pMemoryFile();
  const bool descending = m_nSortDirection == kBrowseDescending;
  if (memory && m_pSortItem) {
    const bool distinct = m_bDistinct && !(readFlags & kReadSourceOrderIsDistinct);
    if (distinct || !m_bSourceServesOrder || m_bReadBackward) memory->SortRecords(*m_pSortItem, descending, distinct);
  }
  ApplyLimitAfterFill();
  m_bReadingInResultOrder = false;
}

void CQueryDataSource::ApplyLimitAfterFill() {
  if (m_nLimitKind == kLimitNone) return;
  CPhysicalFile& file = *pGetPhysicalFile();
  int64_t count = file.wCountRecords();
  int64_t end = m_nLimitEnd;
  if (m_bLimitInPercent) end = m_nLimitEnd * count / 100;
  const bool afterOffset = m_nLimitKind == kLimitFirstAfterOffset || m_nLimitKind == kLimitFirstAfterOffsetToo;
  if (end < count) {
    if (m_nLimitKind == kLimitFirst || afterOffset) {
      CutAfter(end);
      if (afterOffset && m_nLimitOffset != 0) CutBefore(end - m_nLimitOffset, end);
    } else {
      CutBefore(end, count);
    }
  } else if (afterOffset && m_nLimitOffset != 0 && (!bLimitAppliesWhileFilling() || m_bOffsetAfterFill)) {
    CutBefore(count - m_nLimitOffset, count);
  }
}

void CQueryDataSource::CutAfter(int64_t end) {
  if (end < 0) end = 0;
  if (CMemoryFile* memory = pMemoryFile()) return memory->KeepRecords(1, end);
  CPhysicalFile& file = *pGetPhysicalFile();
  for (int64_t number = end + 1;; ++number) {
    try {
      if (file.GetRecordState(number) != kStateActive) continue;
    } catch (const CXException_EOF&) {
      return;
    }
    bDeleteAt(number, 0);
  }
}

void CQueryDataSource::CutBefore(int64_t keep, int64_t count) {
  if (keep < 0) keep = 0;
  if (CMemoryFile* memory = pMemoryFile()) return memory->KeepRecords(std::max<int64_t>(count - keep, 0) + 1, keep);
  CPhysicalFile& file = *pGetPhysicalFile();
  for (int64_t number = count - keep; number >= 1; --number) {
    try {
      if (file.GetRecordState(number) != kStateActive) continue;
    } catch (const CXException_EOF&) {
      return;
    }
    bDeleteAt(number, 0);
  }
}
