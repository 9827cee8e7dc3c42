/*
 * Fills a result file, in memory or on disk, with the rows of another data source and lets them be
 * read as a file's rows. An execution first settles the earlier fill and picks the sort item, then
 * turns the flags into members, and last works out the reading order, fills and finishes. The sort
 * item has to be set before the flags are taken, because whether a limit can be counted during the
 * fill depends on it. Settings, sort item and saved condition outlive an execution, so a later one
 * can run on them; the saved condition is read and written there under m_csLock.
 */
#include "database/datasource/QueryDataSource.h"

#include <charconv>

#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"
#include "database/datasource/QueryErrors.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/engine/core/EngineCore.h"
#include "database/memoryfile/MemoryFile.h"
#include "database/records/RecordBuffer.h"
#include "platform/ui/Input.h"

namespace {

// A name made of decimal digits only, else 0.
int32_t nNameNumber(const std::u16string& name) noexcept {
  // "007" gives 7, while "7a" and an empty name both give 0.
  int32_t number = 0;
  for (char16_t c : name) {
    if (c < u'0' || c > u'9') return 0;
    number = number * 10 + (c - u'0');
  }
  return number;
}

}  // namespace

// Spaces and tabs alone count as empty, so ExecuteQuery then falls back on the saved condition; a
// line break counts as text.
bool SConditionText::bIsEmpty() const noexcept {
  for (char16_t c : text)
    if (c != u' ' && c != u'\t') return false;
  return true;
}

std::unique_ptr<CQueryDataSource> CQueryDataSource::pCreateQueryDataSource(CEngineCore& core,
                                                                          const std::u16string& name,
                                                                          CPhysicalFile* file,
                                                                          const CFileSettings& settings,
                                                                          uint32_t openFlags) {
  auto query = std::make_unique<CQueryDataSource>(core, name, settings);
  query->AttachPhysicalFile(file, openFlags);
  return query;
}

CQueryDataSource::CQueryDataSource(CEngineCore& core, const std::u16string& name, const CFileSettings& settings,
                                   int32_t kind)
    : CFileDataSource(core, kind, name, settings) {}

CQueryDataSource::~CQueryDataSource() { CleanupQuery(); }

// The fill is ended first, since it may still use the source and the sort item released below.
// Errors are swallowed because the destructor runs this, and the flag set at the start makes a
// second call do nothing.
void CQueryDataSource::CleanupQuery() noexcept {
  if (m_cleanedUp) return;
  m_cleanedUp = true;
  try {
    WaitFillEnd(true);
  } catch (...) {
  }
  ClearSource();
  pSetSortItem(nullptr, kBrowseAscending);
  Cleanup();
  if (m_pDiskResult) {
    DetachPhysicalFile();
    DropDiskResult();
  }
  try {
    SetSource(nullptr);
  } catch (...) {
  }
}

void CQueryDataSource::AttachPhysicalFile(CPhysicalFile* file, uint32_t openFlags) {
  CFileDataSource::AttachPhysicalFile(file, openFlags);
  // What was kept for copying rows belongs to one pairing of source and result file, so it goes
  // when either changes; SetSource does the same.
  m_rowCopySource = nullptr;
  m_boundCopies.clear();
}

// The new source is taken into use before the old one is released, and a failing release is
// ignored because the new source already stands. Null detaches the query from its source.
void CQueryDataSource::SetSource(CDataSource* source) {
  if (source == m_pSource) return;
  if (source) source->AddUse();
  CDataSource* before = m_pSource;
  m_pSource = source;
  m_rowCopySource = nullptr;
  m_boundCopies.clear();
  if (before) {
    try {
      before->ReleaseUse();
    } catch (...) {
    }
  }
}

CFileDataSource* CQueryDataSource::pGetFileSource() const noexcept { return dynamic_cast<CFileDataSource*>(m_pSource); }

CDataSource* CQueryDataSource::pGetSourceNode() noexcept { return m_pSource ? m_pSource->pGetSourceNode() : nullptr; }

// Takes over settings only: the source, the sort item, the saved condition and the rows stay this
// query's own, though the sort direction is copied.
void CQueryDataSource::CopyQuerySettings(const CQueryDataSource& other) {
  m_nSourceLockState = other.m_nSourceLockState;
  m_nExecuteOption = other.m_nExecuteOption;
  m_nSortDirection = other.m_nSortDirection;
  m_nNameNumber = other.m_nNameNumber;
  m_bWriteBackAllowed = other.m_bWriteBackAllowed;
  m_bDistinct = other.m_bDistinct;
  m_bLockSourceFiles = other.m_bLockSourceFiles;
  m_bWaitPreviousFill = other.m_bWaitPreviousFill;
  m_bOption0 = other.m_bOption0;
  m_bOffsetAfterFill = other.m_bOffsetAfterFill;
  m_bLimitInPercent = other.m_bLimitInPercent;
  m_bPropagateToSource = other.m_bPropagateToSource;
  m_nLimitKind = other.m_nLimitKind;
  m_nLimitEnd = other.m_nLimitEnd;
  m_nLimitOffset = other.m_nLimitOffset;
  m_bReadBackward = other.m_bReadBackward;
}

void CQueryDataSource::SetResultOnDisk(bool onDisk, bool structureOnly) noexcept {
  m_bResultOnDisk = onDisk;
  m_bStructureOnly = onDisk && structureOnly;
}

CMemoryFile* CQueryDataSource::pMemoryFile() const noexcept { return dynamic_cast<CMemoryFile*>(pGetPhysicalFile()); }

bool CQueryDataSource::bIsOnDisk() const noexcept {
  const CPhysicalFile* file = pGetPhysicalFile();
  return file && file->nKind() == kPhysicalLocal;
}

// Executions.

void CQueryDataSource::ExecuteQueryText(const std::u16string* sortText, const SConditionText& condition,
                                        uint32_t flags, uint32_t option) {
  if (flags & kExecuteWaitPrevious)
    PrepareRecordAccess();
  else
    WaitFillEnd(true);
  // Without a sort text the sort item of an earlier execution stays in force, and it also
  // satisfies the distinct flag; the refusal comes only when there is none at all.
  if (sortText && !sortText->empty()) {
    int32_t direction = kBrowseAscending;
    const CItemDescription* item = pChooseSortItemFromText(sortText, &direction);
    pSetSortItem(item, direction);
  } else if ((flags & kExecuteDistinct) && !m_pSortItem) {
    RaiseQueryError(kErrDistinctNeedsSort, 12, LogicalName());
  }
  Execute(condition, flags, option);
}

void CQueryDataSource::ExecuteQuerySorted(const std::vector<SSortEntry>& sort, const SConditionText& condition,
                                          uint32_t flags, uint32_t option) {
  if (flags & kExecuteWaitPrevious)
    PrepareRecordAccess();
  else
    WaitFillEnd(true);
  if (!sort.empty()) {
    int32_t direction = kBrowseAscending;
    const CItemDescription* item = pChooseSortItem(sort, &direction);
    pSetSortItem(item, direction);
  } else if ((flags & kExecuteDistinct) && !m_pSortItem) {
    // Location 13 tells this refusal from the same one in ExecuteQueryText, which gives 12.
    RaiseQueryError(kErrDistinctNeedsSort, 13, LogicalName());
  }
  Execute(condition, flags, option);
}

void CQueryDataSource::Execute(const SConditionText& condition, uint32_t flags, uint32_t option) {
  m_nExecuteOption = option;
  m_bWaitPreviousFill = (flags & kExecuteWaitPrevious) != 0;
  m_bWriteBackAllowed = (flags & kExecuteWriteBack) != 0;
  m_bDistinct = (flags & kExecuteDistinct) != 0;
  m_bLockSourceFiles = (flags & kExecuteLockSource) != 0;
  m_bPropagateToSource = (flags & kExecutePropagate) != 0;
  m_bSingleRow = (flags & kExecuteSingleRow) != 0;
  m_bCountOnly = (flags & kExecuteCountOnly) != 0;
  m_bEscape = (flags & kExecuteEscape) != 0;
  // A first answer only: ExecuteQuery may still turn it off, but does not turn it on.
  m_bAsynchronous = !(flags & (kExecuteSingleRow | kExecuteSynchronous)) && bLimitAppliesWhileFilling() &&
                    nGetKind() != kSourceUnion;
  SetEscapeCheck(m_bEscape);
  if (flags & kExecuteNameIsNumber) m_nNameNumber = nNameNumber(LogicalName());
  // Stores the condition and returns without filling, leaving the flags set for a later
  // ExecuteQuery. Here even an empty condition replaces the saved one, unlike in ExecuteQuery.
  if (flags & kExecuteKeepCondition) {
    std::lock_guard<std::recursive_mutex> lock(m_csLock);
    m_SavedCondition = condition;
    return;
  }
  ExecuteQuery(condition);
  if (flags & kExecuteNameIsNumber) {
    // The first read is only an attempt: if it fails, the execution still stands.
    try {
      bReadByKey(nullptr, kWalkFirst, 1, 0x80);
    } catch (...) {
    }
  }
}

void CQueryDataSource::ExecuteQueryWithCondition(const std::u16string& condition) {
  SConditionText text;
  text.text = condition;
  ExecuteQuery(text);
}

void CQueryDataSource::ExecuteQuery() { ExecuteQuery(SConditionText()); }

// Whether rows can be counted against the limit as they arrive, which needs them to come in sort
// order already. For the first 10 by name from a source with no key on the name, the first 10 rows
// to arrive need not be the 10 lowest, so the cut must wait for the whole fill.
bool CQueryDataSource::bLimitAppliesWhileFilling() const {
  if (m_nLimitKind == kLimitNone) return true;
  if (m_bLimitInPercent || m_bDistinct || !m_pSortItem || nGetKind() == kSourceRemote) return false;
  CFileDataSource* source = pGetFileSource();
  if (!source) return false;
  std::vector<std::u16string> names;
  if (m_bCompositeSortItem) {
    for (const SKeyComponent& part : m_pSortItem->Components())
      if (part.item) names.push_back(part.item->Name());
  } else {
    names.push_back(m_pSortItem->Name());
  }
  int32_t order = kBrowseAscending;
  return source->bIsOrderServedByKey(names, &order);
}

// When this is false the rows gather in memory, and ExecuteQuery moves them to disk at its end.
bool CQueryDataSource::bCanFillDiskFileDirectly() const {
  if (m_bDistinct || m_bOffsetAfterFill) return false;
  return m_nLimitKind == kLimitNone || bLimitAppliesWhileFilling();
}

void CQueryDataSource::ExecuteQuery(const SConditionText& condition) {
  if (m_bWaitPreviousFill)
    PrepareRecordAccess();
  else
    ResetResult();
  uint64_t readFlags = 0;
  if (m_bWriteBackAllowed && !(m_pSource && (m_pSource->bIsQuery() || m_pSource->bGetQueryOption0())))
    readFlags = kReadLockForWriteBack;
  if (m_bResultOnDisk) {
    // Only the file is made: no row is read, and the condition given is neither applied nor saved.
    if (m_bStructureOnly) {
      MoveResultToDisk(false);
      m_bExecuted = true;
      return;
    }
    if (bCanFillDiskFileDirectly()) {
      if (!bIsOnDisk()) MoveResultToDisk(false);
    } else if (CMemoryFile* memory = pMemoryFile()) {
      memory->SetBudgetCharging(true);
    }
  }
  CXError errors;
  // Only a press after the start stops the fill.
  if (m_bEscape) platform::ui::KeyDownOrPressed(platform::ui::VK_ESCAPE);
  SConditionText applied;
  {
    std::lock_guard<std::recursive_mutex> lock(m_csLock);
    // The fill works on its own copy, taken under the lock, so a later change of the saved
    // condition does not reach it.
    if (!condition.bIsEmpty()) m_SavedCondition = condition;
    applied = m_SavedCondition;
  }
  const CItemDescription* key = pApplyExecutionCondition(applied);
  AdjustReadFlags(&readFlags, key);
  m_bSourceServesOrder = false;
  m_bReadBackward = false;
  if (m_pSource && m_pSortItem && key) {
    int32_t order = kBrowseAscending;
    CFileDataSource* source = pGetFileSource();
    std::vector<std::u16string> names;
    if (m_bCompositeSortItem) {
      for (const SKeyComponent& part : m_pSortItem->Components())
        if (part.item) names.push_back(part.item->Name());
    } else {
      names.push_back(m_pSortItem->Name());
    }
    if (source) source->SetCurrentKey(key->Name().c_str(), kBrowseAscending);
    m_bSourceServesOrder = source && source->bIsOrderServedByKey(names, &order);
    // If the key serves the names ascending and the sort is descending, reading backward delivers
    // the rows already sorted.
    m_bReadBackward = m_bSourceServesOrder && order != m_nSortDirection;
  }
  // The last rows are the first ones met from the other end. For the last 3 of 1 to 10 ascending,
  // the fill meets 10, 9, 8; the order is therefore marked as not served, so that the rows count
  // as still to be sorted.
  if (m_nLimitKind == kLimitLast && bLimitAppliesWhileFilling()) {
    m_bReadBackward = !m_bReadBackward;
    m_bSourceServesOrder = false;
  }
  // An offset of 0 skips nothing, so it leaves the source's order in force.
  if ((m_nLimitKind == kLimitFirstAfterOffset || m_nLimitKind == kLimitFirstAfterOffsetToo) && m_nLimitOffset != 0 &&
      (!bLimitAppliesWhileFilling() || m_bOffsetAfterFill))
    m_bSourceServesOrder = false;
  if (m_bLockSourceFiles) LockSourceFiles();
  // A fill whose rows are reordered, made distinct or cut once they are
  // all there, or that may move to disk, runs on this thread: a reader
  // would otherwise see rows that are still to move.
  const bool reordered = m_pSortItem && !m_bSourceServesOrder;
  if (reordered || m_bDistinct || m_bResultOnDisk || m_bCountOnly || m_nLimitKind != kLimitNone ||
      m_bOffsetAfterFill)
    m_bAsynchronous = false;
  try {
    StartFill(applied, key, readFlags, errors);
    if (!m_bAsynchronous) FinishFill(applied, key, readFlags);
  } catch (...) {
    // Each clean-up step has its own try, so that its failure neither stops the next step nor
    // hides the first error.
    if (m_bLockSourceFiles) {
      try {
        RestoreSourceLocks();
      } catch (...) {
      }
    }
    try {
      EndSourceFilter(applied, key);
    } catch (...) {
    }
    // Errors gathered by the fill take precedence over the exception caught here.
    if (errors.nLevel != kErrorLevelNone) {
      _CXErrorModule7 collected;
      collected.Error().CopyFrom(errors);
      throw collected;
    }
    throw;
  }
  // A fill may gather errors without throwing; they still fail the execution, before any move to
  // disk.
  if (errors.nLevel != kErrorLevelNone) {
    _CXErrorModule7 collected;
    collected.Error().CopyFrom(errors);
    throw collected;
  }
  if (m_bResultOnDisk && !bIsOnDisk()) MoveResultToDisk(true);
}

// The fill is stopped even when nothing was executed. A result shared with a copy is left to that
// copy and replaced by a new file, while an unshared one is emptied in place under its file lock.
void CQueryDataSource::ResetResult() {
  WaitFillEnd(true);
  if (!m_bExecuted) return;
  CPhysicalFile* file = pGetPhysicalFile();
  if (m_bSharesResult) {
    TakeOwnResultFile();
  } else if (file) {
    CFileLock lock(*file);
    file->ResetFiles();
  }
  SetOut(true);
  SetFound(false);
  ResetKeyCursors();
  m_bReadingInResultOrder = false;
  m_bExecuted = false;
}

void CQueryDataSource::DiscardResult() {
  ResetResult();
  if (!m_pDiskResult) return;
  // The physical file is detached before the disk result is dropped, as in CleanupQuery, so the
  // query does not hold on to a dropped file.
  Cleanup();
  DetachPhysicalFile();
  DropDiskResult();
}

void CQueryDataSource::DropResultOrders() {
  if (bIsOnDisk()) RaiseQueryError(kErrResultOnDisk, 2, LogicalName());
  if (CMemoryFile* memory = pMemoryFile()) memory->DropMemoryIndexes();
}

// What the query answers through its source.

uint32_t CQueryDataSource::nGetFileVersion() {
  std::lock_guard<std::recursive_mutex> lock(m_csLock);
  return m_pSource ? m_pSource->nGetFileVersion() : 0;
}

// A zero answer ends the walk; any other passes the call down to the source, whose answer is then
// the one returned.
int32_t CQueryDataSource::nCallCallback(SourceCallback function, void* a, void* b) {
  const int32_t answer = function(*this, a, b);
  if (answer && m_pSource) return m_pSource->nCallCallback(function, a, b);
  return answer;
}

int32_t CQueryDataSource::AppendToArray(std::vector<CDataSource*>& sources) {
  return m_pSource ? m_pSource->AppendToArray(sources) : 0;
}

uint32_t CQueryDataSource::nGetVersion() {
  if (bGetQueryOption0() && m_pSource) return m_pSource->nGetVersion();
  return CFileDataSource::nGetVersion();
}

uint32_t CQueryDataSource::nGetSourceSavedPositionCount() const noexcept {
  const CFileDataSource* source = pGetFileSource();
  return source ? source->nGetRecordNumberSlotSize() : 0;
}

int64_t CQueryDataSource::nGetSourceSavedPositionValue(uint32_t) const noexcept {
  const CFileDataSource* source = pGetFileSource();
  return source ? source->nGetRecordNumberSlotOffset() : 0;
}

int64_t CQueryDataSource::wGetCurrentRecordNumberOrNone() const noexcept {
  const CRecordBuffer* record = pGetCurrentRecordBuffer();
  return record ? record->llGetRecordNumber() : -1;
}

// During a fill the number covers the rows so far and may still grow, which the optional flag
// tells the caller.
int32_t CQueryDataSource::nGetAvailableRowCount(bool* filling) {
  if (filling) *filling = !bIsFillFinished();
  CMemoryFile* memory = pMemoryFile();
  if (memory) return int32_t(memory->llGetLastRecordNumber());
  CPhysicalFile* file = pGetPhysicalFile();
  return file ? int32_t(file->wCountRecords()) : 0;
}

bool CQueryDataSource::bIsReadyForRead() const noexcept {
  if (m_nLimitKind != kLimitNone) return false;
  return !bIsFiltered(nullptr);
}
