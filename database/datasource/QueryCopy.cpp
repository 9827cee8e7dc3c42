// A second cursor on a query result: a query of the same kind over a copy
// of the source, sharing the rows already filled, with the same settings,
// sort, limits and saved condition. A new execution of either then fills
// a file of its own, so that the other keeps its rows.
#include <mutex>

#include "database/datasource/QueryDataSource.h"
#include "database/descriptions/ItemDescription.h"
#include "database/engine/core/EngineCore.h"
#include "database/foundation/CloneMap.h"
#include "database/localfile/PhysicalFile.h"
#include "database/memoryfile/MemoryFile.h"

CFileDataSource* CQueryDataSource::pDuplicate(CCloneMap& map) {
  void* known = nullptr;
  if (map.bFind(this, &known)) return static_cast<CFileDataSource*>(known);
  // A copy made for another core (a duplicated context) belongs to it.
  void* core = &Core();
  map.bFind(&Core(), &core);
  auto* copy = new CQueryDataSource(*static_cast<CEngineCore*>(core), LogicalName(), Settings(), nGetKind());
  copy->AddReference();
  try {
    copy->CopyQueryFrom(*this, map);
  } catch (...) {
    copy->ReleaseReference();
    return nullptr;
  }
  return copy;
}

CDataSource* CQueryDataSource::pCopyOfSource(CDataSource* source, CCloneMap& map) {
  if (!source) return nullptr;
  void* known = nullptr;
  if (map.bFind(source, &known)) return static_cast<CDataSource*>(known);
  return source->pDuplicate(map);
}

void CQueryDataSource::CopyQueryFrom(CQueryDataSource& other, CCloneMap& map) {
  void* known = nullptr;
  if (!map.bFind(&other, &known)) map.Add(&other, this);
  try {
    other.PrepareRecordAccess();
  } catch (...) {
    m_nFillErrorState = kFillErrorFailed;
  }
  std::scoped_lock locked(m_csLock, other.m_csLock);
  if (other.m_pSource) {
    CDataSource* source = pCopyOfSource(other.m_pSource, map);
    if (!source) throw std::bad_alloc();
    SetSource(source);
  }
  CopyFileStateFrom(other, map);
  SetDescription(other.pGetDescription());
  m_bIsView = other.m_bIsView;
  if (m_nFillErrorState != kFillErrorFailed) m_nFillErrorState = other.m_nFillErrorState;
  m_wLastRecordNumber = other.m_wLastRecordNumber;
  m_bReadBackward = other.m_bReadBackward;
  m_SavedCondition = other.m_SavedCondition;
  m_bCompositeSortItem = other.m_bCompositeSortItem;
  m_bExecuted = other.m_bExecuted;
  m_bWaitPreviousFill = other.m_bWaitPreviousFill;
  m_bWriteBackAllowed = other.m_bWriteBackAllowed;
  m_bDistinct = other.m_bDistinct;
  m_bLockSourceFiles = other.m_bLockSourceFiles;
  m_bOption0 = other.m_bOption0;
  m_bOffsetAfterFill = other.m_bOffsetAfterFill;
  m_bLimitInPercent = other.m_bLimitInPercent;
  m_bReadingInResultOrder = other.m_bReadingInResultOrder;
  m_bPropagateToSource = other.m_bPropagateToSource;
  m_bSingleRow = other.m_bSingleRow;
  m_bCountOnly = other.m_bCountOnly;
  m_bResultOnDisk = other.m_bResultOnDisk;
  m_bStructureOnly = other.m_bStructureOnly;
  m_bSourceServesOrder = other.m_bSourceServesOrder;
  m_nLimitKind = other.m_nLimitKind;
  m_nLimitEnd = other.m_nLimitEnd;
  m_nLimitOffset = other.m_nLimitOffset;
  m_nSourceLockState = other.m_nSourceLockState;
  // The sort item is an item of the shared description, or a key built
  // for the query that both now hold.
  if (other.m_pBuiltSortKey) other.m_pBuiltSortKey->AddRef();
  m_pBuiltSortKey = other.m_pBuiltSortKey;
  m_pSortItem = other.m_pSortItem;
  m_nSortDirection = other.m_nSortDirection;
  m_pDiskResult = other.m_pDiskResult;
  if (other.m_pFillError) m_pFillError = std::make_unique<CXError>(*other.m_pFillError);
  m_bSharesResult = other.m_bSharesResult = true;
}

void CQueryDataSource::TakeOwnResultFile() {
  m_bSharesResult = false;
  CPhysicalFile* shared = pGetPhysicalFile();
  if (!shared) return;
  if (bIsOnDisk()) {
    MoveResultToDisk(false);
    return;
  }
  CPhysicalFile* fresh = Core().pCreatePhysicalFile(LogicalName(), kPhysicalMemory);
  fresh->AddRef();
  try {
    fresh->Initialize(shared->pGetDescription());
    fresh->Open(kAccessReadWrite, nullptr, 0);
    AttachPhysicalFile(fresh, nGetOpenFlags());
  } catch (...) {
    fresh->Release();
    throw;
  }
  fresh->Release();
}
