#pragma once
// CQueryDataSource: the data source of a query result (kind 5), and the
// base of the views built over one or two sources. It reads its rows from
// another data source, its source, and keeps them as the records of a file
// of its own (a memory file, or a temporary data file once it must live on
// disk), which is then read, searched and written like any data file. An
// execution fills the result on the calling thread or on a worker of the
// engine while the program reads the rows already kept; the rows can be
// sorted, limited to the first or last ones, kept distinct, and their
// changes carried back to the records of the source they came from.
#include <condition_variable>
#include <utility>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/errors/CXError.h"
#include "database/datasource/FileDataSource.h"

class CItemDescription;
class CQueryFillJob;
class CRecordBuffer;

// Execution flags of a query (the view options are a subset of them).
enum : uint32_t {
  kExecuteNameIsNumber = 0x1,   // the result's name is read as its number
  kExecuteKeepCondition = 0x2,  // the condition is kept, nothing is filled
  kExecuteWriteBack = 0x4,      // the rows may be written back to the source
  kExecuteDistinct = 0x8,       // rows equal on the sort item are kept once
  kExecuteLockSource = 0x10,    // the source's files are locked while filling
  kExecuteWaitPrevious = 0x20,  // a running fill is waited for, not stopped
  kExecuteEscape = 0x40,        // the Escape key stops the fill
  kExecuteSynchronous = 0x1000,
  kExecutePropagate = 0x2000,   // each write goes to the source first
  kExecuteSingleRow = 0x10000,
  kExecuteCountOnly = 0x400000,
};

// Kinds of row limits.
enum : int32_t {
  kLimitNone = 0,
  kLimitFirst = 1,
  kLimitLast = 2,
  kLimitFirstAfterOffset = 3,
  kLimitFirstAfterOffsetToo = 4,
};

// Read flags of the source while filling.
enum : uint64_t {
  kReadLockForWriteBack = 0x10,  // each row read is locked (lock mode 2)
  kReadSourceOrderIsDistinct = 0x800,
};

// States of an error met by an asynchronous fill.
enum : uint32_t {
  kFillErrorNone = 0,
  kFillErrorPending = 1,
  kFillErrorTaken = 2,
  kFillErrorAbandon = 4,
  kFillErrorRetry = 8,
  kFillErrorFailed = 16,
};

// A condition given to an execution: its text, wide or 8-bit as the
// caller had it (only blanks: no condition).
struct SConditionText {
  std::u16string text;
  bool wide = true;
  bool bIsEmpty() const noexcept;
};

// One entry of a sort: the item's name and its direction (1010, 1011).
struct SSortEntry {
  std::u16string item;
  int32_t direction = kBrowseAscending;
};

class CQueryDataSource : public CFileDataSource {
 public:
  // The creator of kind 5: a result over the file (attached with the open
  // flags); nothing is left when the attach fails.
  static std::unique_ptr<CQueryDataSource> pCreateQueryDataSource(CEngineCore& core, const std::u16string& name,
                                                                  CPhysicalFile* file, const CFileSettings& settings,
                                                                  uint32_t openFlags);
  CQueryDataSource(CEngineCore& core, const std::u16string& name, const CFileSettings& settings,
                   int32_t kind = kSourceQuery);
  ~CQueryDataSource() override;
  // Stops the fill and gives back what the result holds; a second call
  // does nothing.
  virtual void CleanupQuery() noexcept;

  bool bHoldsQueryResult() const noexcept override { return true; }
  void AttachPhysicalFile(CPhysicalFile* file, uint32_t openFlags) override;

  // The source of the rows (one use held; null: none).
  void SetSource(CDataSource* source);
  CDataSource* pGetSource() noexcept override { return m_pSource; }
  CFileDataSource* pGetFileSource() const noexcept;
  CDataSource* pGetSourceNode() noexcept override;
  // The settings of another result (a second cursor on the same query).
  void CopyQuerySettings(const CQueryDataSource& other);
  // A second cursor (QueryCopy.cpp): a query of the same kind over the
  // copy of the source the map holds or makes, sharing the rows filled;
  // null when the copy fails.
  CFileDataSource* pDuplicate(CCloneMap& map) override;
  void CopyQueryFrom(CQueryDataSource& other, CCloneMap& map);

  // Settings, kept as given.
  void SetQueryOption0(bool option) override { m_bOption0 = option; }
  bool bGetQueryOption0() const noexcept override { return m_bOption0; }
  void SetOffsetAfterFill(int64_t offset) override { m_bOffsetAfterFill = (offset & 1) != 0; }
  void SetLimitKind(int32_t kind) noexcept { m_nLimitKind = kind; }
  void SetLimitEnd(int64_t end) override { m_nLimitEnd = end; }
  void SetLimitPercent(uint32_t percent) override { m_bLimitInPercent = (percent & 1) != 0; }
  void SetLimitOffset(int64_t offset) override { m_nLimitOffset = offset; }
  // The rows must end in a data file (the result is then charged to the
  // engine's memory budget while it is in memory); with structure only,
  // the execution makes the empty file and fills nothing.
  void SetResultOnDisk(bool onDisk, bool structureOnly) noexcept;
  bool bResultOnDisk() const noexcept { return m_bResultOnDisk; }

  // Executions: a sort text (null or empty: none) or sort entries, then
  // the condition and the flags; option is kept for the remote query.
  void ExecuteQueryText(const std::u16string* sortText, const SConditionText& condition, uint32_t flags,
                        uint32_t option);
  void ExecuteQuerySorted(const std::vector<SSortEntry>& sort, const SConditionText& condition, uint32_t flags,
                          uint32_t option);
  void Execute(const SConditionText& condition, uint32_t flags, uint32_t option);
  void ExecuteQueryWithCondition(const std::u16string& condition) override;
  void ExecuteQuery() override;
  void ExecuteQuery(const SConditionText& condition);
  // The rows emptied (the fill stopped first); the result stays.
  void ResetResult() override;
  // The same, and a result kept in a data file loses that file.
  void DiscardResult() override;
  void SortResult() override { SortResult(nullptr); }
  void SortResult(const std::u16string* sortText);
  void DropResultOrders() override;
  void WriteResultToSource() override;
  void WaitQueryFilled() override { WaitFillEnd(true); }

  // The fill on a worker (QueryFillJob.cpp).
  void PrepareRecordAccess() override;
  bool bIsFillFinished() const noexcept override;
  CXError* pTakePendingFillError() override { return pTakePendingFillError(true); }
  CXError* pTakePendingFillError(bool take);
  void AnswerFillError(bool retry) override;
  // Stops a running fill and waits for its end; with free the result is
  // single-threaded again.
  void WaitFillEnd(bool free);
  int32_t nGetAvailableRowCount(bool* filling) override;
  bool bIsReadyForRead() const noexcept override;
  uint32_t nFillMilliseconds() const noexcept { return m_nFillMilliseconds; }

  // The sort item (QuerySortItem.cpp): a sort text is a list of item names
  // separated by "," or line ends, each with "+" (ascending, the default)
  // or "-" before it; a composite key of the result that matches the list
  // serves it, else one is built for the query.
  static std::vector<SSortEntry> ReadSortText(const std::u16string& text);
  const CItemDescription* pChooseSortItemFromText(const std::u16string* text, int32_t* direction);
  const CItemDescription* pChooseSortItem(const std::vector<SSortEntry>& sort, int32_t* direction);
  void pSetSortItem(const CItemDescription* item, int32_t direction);
  const CItemDescription* pGetSortItem() const noexcept { return m_pSortItem; }
  int32_t nGetSortDirection() const noexcept { return m_nSortDirection; }
  const char16_t* pszGetSortItemName() const;

  // The result moved into a temporary data file (QueryResultDisk.cpp);
  // with copy its rows go too.
  void MoveResultToDisk(bool copyRows);
  CFileDescription* pBuildDiskResultDescription(const std::u16string& name) const;
  bool bIsOnDisk() const noexcept;
  // The base path of the data file the result is kept in (empty: none).
  std::u16string DiskPath() const { return m_pDiskResult ? m_pDiskResult->base : std::u16string(); }

  // Writes of the rows (QueryWriteBack.cpp): each one waits for the fill;
  // executed with propagation and option 0, each goes to the source first.
  bool bAddRecord(uint32_t options) override;
  bool bModifyRecord(int64_t recordNumber, uint32_t options) override;
  bool bDeleteAt(int64_t recordNumber, uint32_t options = 0) override;
  bool bCrossAt(int64_t recordNumber, uint32_t options = 0) override;
  void CopyRecordToSourceFile() override;
  void CopyRecordFromSourceFile() override;

  // Reads without a key go in the result's order.
  const char16_t* pszWalkedKey(const std::u16string& key) const override;
  bool bReadInRecordOrder(uint32_t walk, int64_t count, uint64_t options) override;

  // What the query answers through its source.
  uint32_t nGetFileVersion() override;
  int32_t nCallCallback(SourceCallback function, void* a, void* b) override;
  int32_t AppendToArray(std::vector<CDataSource*>& sources) override;
  uint32_t nGetVersion() override;
  uint32_t nGetSourceSavedPositionCount() const noexcept override;
  int64_t nGetSourceSavedPositionValue(uint32_t n) const noexcept override;
  bool bIsDirectTable() const noexcept override { return false; }
  bool bIsUpdatable() const noexcept override { return true; }
  int64_t wGetCurrentRecordNumberOrNone() const noexcept override;

 protected:
  // The hooks of the kinds built on the query.
  virtual void PrepareFill() {}
  virtual void ClearSource() {}
  // Fills the result from its source (QueryFill.cpp), on this thread or
  // on a worker.
  virtual void StartFill(const SConditionText& condition, const CItemDescription* key, uint64_t readFlags,
                         CXError& errors);
  // The source's current row copied into the result row and added.
  virtual void CopySourcePosition(CFileDataSource& source, CRecordBuffer& row);
  virtual void RestoreSourceRecordPosition(const CRecordBuffer& row);
  // The result's item that keeps a source item (null: none).
  virtual const CItemDescription* pResultItemFor(const CItemDescription& sourceItem,
                                                 const CFileDataSource& source) const;
  // The source's values copied into the row (the row's memos released
  // first when asked).
  void CopySourceValues(CFileDataSource& source, CRecordBuffer& row, bool fresh);
  virtual void LockSourceFiles();
  virtual void RestoreSourceLocks();
  // The key item of the source the fill reads by (the condition applied
  // to the source first); null: the source's order of records.
  virtual const CItemDescription* pApplyExecutionCondition(const SConditionText& condition);
  virtual void EndSourceFilter(const SConditionText& condition, const CItemDescription* key);
  virtual void AdjustReadFlags(uint64_t* readFlags, const CItemDescription* key) const;
  bool bLimitAppliesWhileFilling() const;
  bool bCanFillDiskFileDirectly() const;

  // The fill's steps.
  void FillRows(CFileDataSource& source, const CItemDescription* key, uint64_t readFlags, CXError& errors,
                CRecordBuffer& row, CQueryFillJob* job);
  // One row read (a failure recorded in the errors and the next row tried,
  // or, on a worker, kept for the program's answer); false at the end.
  bool bReadSourceRow(CFileDataSource& source, const CItemDescription* key, uint32_t walk, uint64_t readFlags,
                      CXError& errors, int64_t* lastFailure, CQueryFillJob* job);
  void AppendSourceRow(CFileDataSource& source, CRecordBuffer& row);
  void AppendGuarded(CFileDataSource& source, CRecordBuffer& row, CXError& errors, CQueryFillJob* job);
  void CountRows();
  void FinishFill(const SConditionText& condition, const CItemDescription* key, uint64_t readFlags);
  void ApplyLimitAfterFill();
  void CutAfter(int64_t end);
  void CutBefore(int64_t keep, int64_t count);
  // Records the failure of a row in the fill's collecting error.
  static void RecordFillError(CXError& errors, uint32_t code, const CXError& failure, int64_t position,
                              const std::u16string& name);
  // The memory file's order (or the data file's key) set by the sort item.
  void OrderResultBySortItem();
  // The pairs (result item, source item) the copy of a row goes through,
  // kept for each source description.
  void BindRowCopy(const CFileDataSource& source);
  // The result's physical file as a memory file (null once on disk).
  class CMemoryFile* pMemoryFile() const noexcept;
  void RaiseOnLimitsOf(uint32_t location) const;

  // The copy of a source the map holds, else a new one (null: none made).
  static CDataSource* pCopyOfSource(CDataSource* source, CCloneMap& map);
  // A result that shares its rows' file with another moves to an empty
  // file of its own before it is emptied.
  void TakeOwnResultFile();
  // This result's hold on its temporary data file given back (the file
  // goes with the last result that shares it).
  void DropDiskResult() noexcept;
  // The pairs copied between a result row and the source's record, both
  // ways, memos included.
  void CopyRowToSource(const CRecordBuffer& row, CFileDataSource& source);

  // The asynchronous fill (QueryFillJob.cpp).
  friend class CQueryFillJob;
  void StartAsynchronousFill(const SConditionText& condition, const CItemDescription* key, uint64_t readFlags);
  void RunFill(std::shared_ptr<CQueryFillJob> job) noexcept;
  void FillFromJob(CQueryFillJob& job);
  // An error met on the worker: kept for the reader; the worker waits for
  // the answer (retry: true) while the job runs.
  bool bReportFillError(const CXError& error, CQueryFillJob& job);
  // Throws the parked error to the reader (on its thread), once.
  void RaisePendingFillError();
  bool bOnFillThread() const noexcept;

  CDataSource* m_pSource = nullptr;
  std::unique_ptr<CXError> m_pFillError;
  std::shared_ptr<CQueryFillJob> m_pFillJob;
  std::thread::id m_fillThread;
  uint32_t m_nFillErrorState = kFillErrorNone;
  mutable std::recursive_mutex m_csLock;
  std::condition_variable_any m_fillChanged;
  int64_t m_wLastRecordNumber = 1;
  int32_t m_nSourceLockState = 0;
  uint32_t m_nExecuteOption = 64;
  int32_t m_nSortDirection = kBrowseAscending;
  int32_t m_nLimitKind = kLimitNone;
  bool m_bReadBackward = false;
  int64_t m_nLimitEnd = 0;
  int64_t m_nLimitOffset = 0;
  SConditionText m_SavedCondition;
  uint32_t m_nFillMilliseconds = 0;
  // The execution's flags.
  bool m_bCompositeSortItem = false;
  bool m_bAsynchronous = true;
  bool m_bExecuted = false;
  bool m_bWaitPreviousFill = false;
  bool m_bWriteBackAllowed = false;
  bool m_bDistinct = false;
  bool m_bLockSourceFiles = false;
  bool m_bEscape = false;
  // The settings.
  bool m_bOption0 = false;
  bool m_bOffsetAfterFill = false;
  bool m_bLimitInPercent = false;
  bool m_bReadingInResultOrder = false;
  bool m_bPropagateToSource = false;
  bool m_bSingleRow = false;
  bool m_bCountOnly = false;
  bool m_bResultOnDisk = false;
  bool m_bStructureOnly = false;
  // Whether the source gives its rows in the sort item's order.
  bool m_bSourceServesOrder = false;
  bool m_cleanedUp = false;
  int32_t m_nNameNumber = 0;
  // The sort item: an item of the result, or a key built for the query
  // (one use held).
  const CItemDescription* m_pSortItem = nullptr;
  CItemDescription* m_pBuiltSortKey = nullptr;
  // How a source row becomes a result row: bytes copied item by item.
  struct SRowCopy {
    const CItemDescription* result;
    const CItemDescription* source;
  };
  std::vector<SRowCopy> m_rowCopy;
  std::vector<SRowCopy> m_memoCopy;
  const CFileDescription* m_rowCopySource = nullptr;
  struct SBoundCopy {
    std::vector<SRowCopy> plain, memos;
  };
  std::vector<std::pair<const CFileDescription*, SBoundCopy>> m_boundCopies;
  // The temporary data file: its data source (one use held), declared
  // name and base path; a copy of the result shares it, and the last
  // holder deletes its files.
  struct SDiskResult {
    CEngineCore* core;
    CDataSource* source;
    std::u16string name, base;
    SDiskResult(CEngineCore* owner, CDataSource* disk, std::u16string declared, std::u16string path)
        : core(owner), source(disk), name(std::move(declared)), base(std::move(path)) {}
    SDiskResult(const SDiskResult&) = delete;
    SDiskResult& operator=(const SDiskResult&) = delete;
    ~SDiskResult();
  };
  std::shared_ptr<SDiskResult> m_pDiskResult;
  // Whether another result shares the rows' file: a new execution then
  // fills a file of its own.
  bool m_bSharesResult = false;
  bool m_bIsView = false;

 public:
  bool bIsView() const noexcept override { return m_bIsView; }
  void SetIsView(bool view) noexcept { m_bIsView = view; }
};
