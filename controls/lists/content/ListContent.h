#pragma once
// CListContent: the content model of a list-type field bound to a data
// file. It browses the file through a list source in the order of a key
// item and keeps a window of consecutive rows around what the list shows
// (cache mode), or reads every row into the owner (memory mode). It knows
// or estimates the row count and the current row, moves by per-mille
// positions on long jumps, seeks and filters by prefix, follows inserted
// and deleted records, and counts or fills in the background on a window
// timer. Bound to a language variable instead, it makes a row of each
// element the owner's filter keeps. User-interface thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "common/values/CTypedValue.h"
#include "controls/lists/content/ListRow.h"
#include "controls/lists/content/ListRowSink.h"
#include "controls/lists/content/ListSource.h"
#include "controls/lists/content/ListVariable.h"
#include "controls/lists/content/RowValueArray.h"

class CListContent {
 public:
  static constexpr uint32_t kTimerId = 7899;
  static constexpr uint32_t kTimerPeriodMs = 50;
  static constexpr uint32_t kMsgFillEnded = 1751;
  static constexpr int32_t kLongMove = 5000;
  static constexpr int32_t kExactBelowRow = 100;
  static constexpr int32_t kUnbound = 999;
  static constexpr int64_t kBatchGrowthLimit = (int64_t(1) << 30) - 1;
  static constexpr int32_t kFillModeCache = 1, kFillModeMemory = 2;
  // Flags of nCurrentRowNumber.
  static constexpr uint32_t kKeepKeyItem = 0x2;
  static constexpr uint32_t kNeverEstimate = 0x1000;
  // Seek modes.
  static constexpr int32_t kSeekGenericMode = 1, kSeekGoOnMode = 2, kSeekPositionOnly = 129;
  static constexpr int32_t kSeekKeepPosition = 0x100;
  // A variable source's name that names no variable (the machine's error
  // tells more).
  static constexpr uint32_t kErrVariableNotFound = 5842;

  CListContent() noexcept = default;
  CListContent(const CListContent&) = delete;
  CListContent& operator=(const CListContent&) = delete;
  virtual ~CListContent();

  // Binding: the source takes one reference while bound. A name made of
  // ':' and a name (an at sign may lead) binds the language variable of
  // that name, which needs no source; a failure leaves its error number in
  // *error (when given).
  bool BindSource(IListSource* source, IListRowSink* sink, const std::u16string& file,
                  const std::u16string& keyItem, uint32_t* error = nullptr) noexcept;
  void ResetContent() noexcept;
  void CloseSource() noexcept;
  void EndBrowse() noexcept;
  bool bBound() const noexcept { return bound_; }
  std::u16string pszKeyItem() const noexcept;
  const std::u16string& FileName() const noexcept { return file_; }
  // The names of the browsed file and key item (kept for the next binding).
  void SetSourceNames(const std::u16string& file, const std::u16string& keyItem) noexcept;
  std::u16string pszGetFileName() const noexcept { return file_; }
  std::u16string pszGetKeyItem() const noexcept { return pszKeyItem(); }
  // Binds again with the names kept, unless bound already.
  bool BindSourceIfNeeded(IListSource* source, IListRowSink* sink) noexcept;
  // One item of the current record; the null value when it cannot be read.
  void GetItemValue(CTypedValue* value, const std::u16string& item) noexcept;
  IListSource* pSource() const noexcept { return source_; }
  int32_t nSaveFilePosition() noexcept;

  // Reading in the list's order.
  bool bReadFirst(uint32_t flags = 0) noexcept;
  bool bReadLast() noexcept;
  bool bReadNext() noexcept;
  bool bReadPrevious() noexcept;
  // Reads of the rows after and before a cache row, stepping over the
  // records the owner's filter procedure rejects.
  bool bReadRowAfter(int32_t index) noexcept;
  bool bReadRowBefore(int32_t index) noexcept;
  bool bHasFilterProcedure() const noexcept { return filterProcedure_; }
  // A programmed browse: the owner's browse procedures move the file
  // instead of the reads (first, next, previous, last record). False when
  // the program ended the browse or the file is out of range after it;
  // true at once while another procedure of the owner runs.
  static constexpr uint32_t kBrowseFirst = 22, kBrowseNext = 23, kBrowsePrevious = 24, kBrowseLast = 25;
  static constexpr uint32_t kFilterEvent = 45;
  bool bRunBrowseProcedure(uint32_t event) noexcept;
  bool bProgrammedBrowse() const noexcept { return programmedBrowse_; }
  // 1 keep, 0 skip, 2 stop, 4 failed (the error is set).
  int32_t nRunFilterProcedure(uint32_t* error) noexcept;
  bool bSkipRejected(bool backwards, uint32_t* error) noexcept;
  // The first (last) record the filter procedure keeps.
  bool bReadFirstKept() noexcept;
  bool bReadLastKept() noexcept;
  // The program ended the browse (the next procedure check consumes it).
  void SignalEnd() noexcept { endSignalled_ = true; }
  uint32_t nLastFilterError() const noexcept { return filterError_; }
  bool bSkipForward(int64_t count) noexcept;
  bool bSkipBackward(int64_t count) noexcept;
  bool bMoveBy(int64_t count, int32_t from) noexcept;

  // The row cache.
  int32_t nCacheIndex(int32_t row) const noexcept;
  CListRow* pGetRow(int32_t row) const noexcept;
  int32_t nRowPosition(int32_t row) const noexcept;
  int32_t nFirstRow() const noexcept { return firstRow_; }
  int32_t nCachedRows() const noexcept { return int32_t(rows_.size()); }
  bool bReadFirstRowIntoCache() noexcept;
  bool bStoreRow(int32_t index, std::u16string itemData, bool secondVariant) noexcept;
  bool bFetchRow(int32_t index) noexcept;
  bool bFetchPreviousRow(int32_t index) noexcept;
  int32_t nScroll(int32_t count, int32_t* moved) noexcept;
  void SetFirstRow(int32_t row) noexcept;
  bool bResizeCache(int32_t rows, bool pad) noexcept;
  bool bExtendCache(int32_t rows, bool pad) noexcept;
  void ClearCache() noexcept;
  // Reads the first record again: when the source has none (emptied
  // behind the list's back) the cache is emptied and the count becomes 0.
  // The file position comes back when `keepPosition` is set.
  bool bCheckStillHasRows(bool keepPosition) noexcept;
  void TruncateCache(int32_t index) noexcept;
  bool bStoreRowAndNotify(int32_t index, std::u16string itemData, uint32_t flags) noexcept;
  void RemoveCachedRow(int32_t index) noexcept;
  void InsertEmptyFirstRow() noexcept;
  void AppendEmptyRows(int32_t count) noexcept;
  void DropLastRow() noexcept;
  void DropFrontRows(int32_t row) noexcept;
  // The item data of the current record ("" when it cannot be read).
  std::u16string nReadCurrentItem() noexcept;
  int32_t nFetchNextIntoCache(int32_t index, bool first) noexcept;
  int32_t nFetchPreviousIntoCache(bool first) noexcept;
  bool bGoToCachedRow(int32_t index) noexcept;
  bool bRefreshRow(int32_t row) noexcept;
  bool bIsCurrentRecord(int32_t row, bool* notFound) noexcept;
  bool bPinLastPosition(int32_t row) noexcept;
  bool bGoToRowAndRestore(int32_t row) noexcept;
  bool bGoToRow(int32_t row) noexcept;
  bool bPositionOnRow(int32_t row) noexcept;
  bool bMakeCurrent(int32_t row) noexcept;
  const CRowPin& CurrentPin() const noexcept { return currentPin_; }
  bool bPinRow(int32_t row) noexcept;
  void UnpinRow(int32_t row) noexcept;
  void DropPins() noexcept;
  void ShiftPins(int32_t delta, int32_t after) noexcept;
  // Tells the owner of every cached and pinned row.
  void NotifyAllRows(uint32_t flags, uint32_t reason) noexcept;

  // Counting and the current row.
  int64_t nGetRowCount() noexcept;
  // The file's kind (0: unbound or unnamed), and after a change of the
  // source whether the count strategy changed (a running count that the
  // engine now counts stops).
  int32_t nGetSourceKind() noexcept;
  bool bSourceChanged() noexcept;
  int64_t nCountBackward() noexcept;
  int64_t nCurrentRowNumber(uint32_t flags, bool* exact) noexcept;
  void UpdateCountStrategy() noexcept;
  bool bEngineCanCount() noexcept;
  bool bCountByIteration() const noexcept { return countByIteration_; }
  bool bApproximate() const noexcept { return approximate_; }

  // Seek, search value and prefix filter.
  void SetSearchValue(const CTypedValue& value) noexcept;
  bool bIsTextItem(const std::u16string& item) noexcept;
  // The active filter's text; and the value when both bounds are equal.
  bool bGetFilterText(std::u16string* text) noexcept;
  bool bGetFilterValue(std::u16string* text, CTypedValue* value) noexcept;
  // The filter's text becomes the key item: true, with the default key,
  // when it is not the default key.
  bool bKeyChanged(std::u16string* defaultKey) noexcept;
  const char16_t* pszErrorText() noexcept;
  bool bHasSearchValue() const noexcept;
  bool SetPrefixFilter() noexcept;
  void DropPrefixFilter() noexcept;
  int32_t nSeek(const std::u16string& item, const CTypedValue& value, int32_t mode, int32_t* firstRow) noexcept;
  // nSeek inside the search value's prefix filter; the position from before
  // comes back unless the mode keeps the found one.
  int32_t nSeekWrapper(const std::u16string& item, const CTypedValue& value, int32_t mode, int32_t* firstRow) noexcept;
  bool bRepositionWindow(int32_t row, int32_t* firstRow, bool keep) noexcept;
  // Memory mode: the first own row of the owner on the same record (-1).
  int32_t nFindRowOfPosition(int32_t position) noexcept;
  // Fills the cache with the last rows of the file (-1: as many as it holds).
  void ReloadFromEnd(int32_t rows) noexcept;

  // Records added and deleted while the list is browsed. An added record
  // shows where it was added, not at its place in key order: the model
  // keeps it with the records before and after it in the list.
  struct CInsertedRecord {
    int32_t inserted = listsource::kNoPosition, before = listsource::kNoPosition, after = listsource::kNoPosition;
  };
  int32_t nInsertRecordAt(int32_t row) noexcept;
  // A row the user is adding (a table's new row): its record comes later,
  // through nInsertRecordAt.
  void SetPendingInsert(int32_t row) noexcept;
  void DropPendingInsert() noexcept;
  void ClearInsertedRecords(bool dropPending) noexcept;
  // Reading beside cache row `index` after (forward) or before it: true
  // from bRowFollowsInsert when the row is an inserted record with nothing
  // shown beyond it (there is no row to read); true from bStepOverInsert
  // when the file was put on the record shown there instead of the next
  // one in key order: the inserted record beside the record it was added
  // next to, or the record shown beyond an inserted record.
  bool bRowFollowsInsert(int32_t index, bool forward) noexcept;
  bool bStepOverInsert(int32_t index, bool forward) noexcept;
  const std::vector<CInsertedRecord>& InsertedRecords() const noexcept { return inserted_; }
  int32_t nPendingRow() const noexcept { return pendingRow_; }
  int32_t nDuplicatePosition(int32_t position) noexcept;
  bool bDeleteRow(int32_t row, bool* refilledAtFront, uint32_t* error) noexcept;

  // Background count and fill.
  bool bStartBackgroundCount() noexcept;
  bool bFillAll(uint32_t* error) noexcept;
  // A filter in force on another key than the browse key: its rows come
  // in the filter's order and are re-sorted by the browse key.
  bool bFilterReordersRows() noexcept;
  // The browse key's value of the current record (empty when unread).
  void AppendBrowseKeyValue(std::vector<CTypedValue>* keys) noexcept;
  void StartBackgroundCount(int64_t start) noexcept;
  void StopBackground() noexcept;
  int32_t nBackgroundStep() noexcept;
  // The step of the timer, through the owner (nRunBackgroundStep).
  int32_t nTimedStep() noexcept;
  void AdaptBatch(uint32_t startTick) noexcept;
  // A record found past the rows counted so far: the count goes on from
  // it at once by a page of rows, and the owner shows the new count.
  void CountOnFromFoundRow(int64_t row) noexcept;
  int32_t nStepKeepingPlace() noexcept;
  bool bBackgroundRunning() const noexcept { return backgroundRunning_; }
  bool bTimerRunning() const noexcept { return timerId_ != 0; }
  int64_t nRowsCounted() const noexcept { return rowsCounted_; }
  int64_t nBatch() const noexcept { return batch_; }
  void SetBatch(int64_t batch) noexcept { batch_ = batch; }
  // A tree view's fill (see IListRowSink::bFillsTree): the first page of
  // nodes now, the rest in batches on the timer (false on failure, or
  // when the nodes pass the owner's row limit: *error 10164 and the limit
  // message); a batch of records more (true while records remain); the
  // end of the fill. The background step of a running tree fill is
  // bFillTreeBatch.
  bool bTreeFill(uint32_t flags, uint32_t* error) noexcept;
  bool bTreeFillBatch(int64_t batch) noexcept;
  void EndTreeFill() noexcept;
  bool bTreeFilling() const noexcept { return treeFill_.running; }
  int64_t nTreeNodes() const noexcept { return treeFill_.nodes; }
  bool bEndReached() const noexcept { return endReached_; }
  bool bEmpty() const noexcept { return empty_; }
  bool backgroundEnabled = true;
  int32_t cacheSizeHint = 0;

  // Language variables. The variable's name of a source name ("" when the
  // name is a file's).
  static std::u16string VariableNameOf(const std::u16string& source) noexcept;
  bool bVariableSource() const noexcept { return !variableName_.empty(); }
  // A variable source is bound apart from a file (bBound): no operation
  // on records runs against it.
  bool bVariableBound() const noexcept { return variableBound_; }
  const std::u16string& VariableName() const noexcept { return variableName_; }
  bool bTwoLevel() const noexcept { return twoLevel_; }
  bool bBindVariable(const std::u16string& name, uint32_t* error) noexcept;
  bool bFillFromVariable(IListVariable* variable, uint32_t* error) noexcept;
  bool bFillFromTwoLevelVariable(IListVariable* variable, uint32_t* error) noexcept;
  // The view of a variable's rows of members: its walk and capabilities.
  struct CVariableView {
    IListElementCursor* cursor = nullptr;
    int32_t members = 0, rows = 0;
  };
  static IListElementCursor* OpenVariableView(CVariableView* view, IListVariable* variable) noexcept;
  // A row made from an element, appended to the owner with its handle.
  bool bAddElementRow(IListElement* element, uint32_t* error, int32_t handle) noexcept;
  // With a filter procedure, moves *element on past the elements it skips
  // (taking them from the first cursor, else the second): 0 keep *element,
  // 1 no element left, 2 stop or failure; the base answer is 2.
  virtual int32_t nFilterElement(IListElementCursor* first, IListElementCursor* second, IListElement** element,
                                 uint32_t* error) noexcept;
  // The element the filter procedure is running for (null outside it).
  IListElement* pCurrentElement() const noexcept { return currentElement_; }
  // The first and the next row of the source, the rows the filter keeps:
  // a file's record, or the element of the variable's walk whose row is
  // then added (unless kNoDelivery). *result: kElementDelivered,
  // kElementsEnded or kElementFailed; true unless it failed.
  static constexpr uint32_t kNoDelivery = 0x8;
  virtual bool bReadFirstRow(uint32_t flags, int32_t* result, uint32_t* error) noexcept;
  virtual bool bReadNextRow(uint32_t flags, int32_t* result, uint32_t* error) noexcept;
  // After a read in memory mode: the record just read kept as an item.
  void AppendCurrentRecordItem() noexcept;

  // For the rows: frees a saved position of this content's source.
  void FreeRowPosition(int32_t position) noexcept;
  // A walk over the records in the list's order that leaves the cache
  // alone: the first record (from none), or the one after (before) a
  // walked record, as a row of its own with one reference; null at the end
  // or when a read fails.
  CListRow* pWalkRecord(const CListRow* from, bool backwards) noexcept;
  // Goes back to a position saved before and frees it (-1: nothing).
  void GiveBackPosition(int32_t saved) noexcept;

 private:
  bool bAfterRead(bool read) noexcept;
  void ReportReadError() noexcept;
  bool bLacksFirstBrowseProcedure() noexcept;
  bool bReadWithSearchValue(bool first) noexcept;
  CListRow* pNewCurrentRow(std::u16string itemData) noexcept;
  bool bCurrentItemData(std::u16string* out) noexcept;
  void ReleaseRows() noexcept;
  void NotifyRow(int32_t index, uint32_t flags) noexcept;
  bool bCountBySkipping() noexcept;
  bool bCountByReading() noexcept;
  bool bFillBatch() noexcept;
  bool bFillTreeBatch() noexcept;
  // 1 more records to read, 0 all read, 2 the row limit reached, -1 failed.
  int32_t nTreeFillBatch(int64_t batch) noexcept;
  int32_t nAddCurrentNode() noexcept;
  // The owner's row limit, or the default one when it sets none.
  int64_t nMaximumRows() noexcept;
  // A variable's element as a node: past the row limit the walk ends
  // (full) after the limit message; false when the node cannot be made.
  bool bAddElementNode(const std::u16string& path) noexcept;
  struct CTreeFillState {
    bool running = false, full = false;
    int64_t nodes = 0;
  };
  CTreeFillState treeFill_;
  void SaveBackgroundCursor() noexcept;
  void FreeBackgroundCursor() noexcept;
  // Whether the file stands on the record of a row.
  bool bOnRecord(const CListRow* record) noexcept;
  void EndBackground() noexcept;
  void StartTimer() noexcept;
  void KillTimer() noexcept;
  bool bRestoreRowPosition(const CListRow* row) noexcept;
  bool bMemoryMode() const noexcept { return memoryMode_; }

  IListSource* source_ = nullptr;
  IListRowSink* sink_ = nullptr;
  std::u16string file_, keyItem_;
  bool bound_ = false;
  bool memoryMode_ = false;
  CTypedValue searchValue_;

  std::vector<CListRow*> rows_;
  int32_t firstRow_ = 0;
  CRowPin currentPin_, lastPositionPin_;
  std::vector<CRowPin> pins_;

  bool countByIteration_ = false;
  int64_t cachedCount_ = -1;
  bool backgroundRunning_ = false;
  int32_t backgroundCursor_ = listsource::kNoPosition;
  uint32_t timerId_ = 0;
  platform::ui::Hwnd timerWindow_ = 0;
  int64_t rowsCounted_ = 0;
  int64_t batch_ = 1;
  bool endReached_ = false;
  bool approximate_ = false;
  bool empty_ = true;
  bool stepping_ = false;
  bool filterProcedure_ = false, procedureGuard_ = false, endSignalled_ = false, programmedBrowse_ = false;
  uint32_t filterError_ = 0;

  // The variable source: its name, its walk while it fills (rows of
  // members when two-level), the element under the filter procedure.
  std::u16string variableName_;
  bool twoLevel_ = false, variableBound_ = false;
  IListElementCursor* elementCursor_ = nullptr;
  IListElement* currentElement_ = nullptr;
  bool bWalkRows(IListVariable* variable, IListElementCursor* cursor, uint32_t* error) noexcept;
  int32_t nTakeElement(bool first, IListElement** element, uint32_t* error) noexcept;
  void EndWalk() noexcept;

  std::vector<CInsertedRecord> inserted_;
  CInsertedRecord pending_;
  int32_t pendingRow_ = -1;
  void FreeInsertedRecord(CInsertedRecord& record) noexcept;
  const CInsertedRecord* pInsertedEntryOf(int32_t position) noexcept;
  // Whether the file's current record is an inserted one.
  bool bCurrentIsInserted() noexcept;
  std::u16string prefixItem_, prefixFile_;
  int32_t positionBeforeFilter_ = listsource::kNoPosition;
};
