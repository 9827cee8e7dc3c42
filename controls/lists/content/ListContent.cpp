/*
 * Keeps a window of rows, read from a list source, in step with a file position that moves as
 * records are read. Binding connects the source and the sink; after that the read methods
 * translate list order into key order, the filter drops rejected records, and the cache methods
 * store what is left as rows numbered from firstRow_. Rows are reference counted and own a saved
 * file position, so a pinned row outlives its place in the cache. Since the methods share one file
 * position, a caller must restore a row's position before stepping on from it. Rows and pins have
 * to be released while the source that issued their positions is still held.
 */
#include "controls/lists/content/ListContent.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "common/values/TypeCodes.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/treenodes/TreeNode.h"

namespace ls = listsource;

CListRow::~CListRow() {
  if (font) ReleaseDescriptionFont(*font);
  delete treeNode;
}

void CListRow::Release() noexcept {
  if (--references_ > 0) return;
  // The saved position goes back to the source before the row disappears. FreeRowPosition does
  // nothing once the source is gone, which is why the content lets its rows go first.
  if (content_) content_->FreeRowPosition(position);
  delete this;
}

CListContent::~CListContent() {
  CloseSource();
  DropPrefixFilter();
}

void CListContent::FreeRowPosition(int32_t position) noexcept {
  if (position != ls::kNoPosition && source_) source_->FreePosition(position);
}

// Binding.

bool CListContent::BindSource(IListSource* source, IListRowSink* sink, const std::u16string& file,
                              const std::u16string& keyItem, uint32_t* error) noexcept {
  rowsCounted_ = 0;
  sink_ = sink;
  memoryMode_ = sink && sink->nFillMode() == kFillModeMemory;
  const std::u16string variable = VariableNameOf(file);
  // Must run before source_ is replaced below, because the old rows and pins return their
  // positions to the source that made them.
  ResetContent();
  if (!sink || (!source && variable.empty())) return false;
  if (source && source != source_) {
    // The new source gets its reference before the old one is given up, and the same source passed
    // again is left alone, so its count does not grow with repeated binding.
    source->AddRef();
    if (source_) source_->Release();
    source_ = source;
  }
  file_ = file;
  keyItem_ = keyItem;
  variableName_.clear();
  // Both answers are kept for the whole binding; a change in the owner's procedures takes effect
  // at the next BindSource.
  filterProcedure_ = sink_->bHasEventCode(kFilterEvent);
  programmedBrowse_ = sink_->bProgrammedBrowse();
  if (file_.empty()) {
    bound_ = false;
    return false;
  }
  if (!variable.empty()) return bBindVariable(variable, error);
  if (!source_->bDeclareBrowse(file_.c_str(), pszKeyItem().c_str())) {
    bound_ = false;
    return false;
  }
  if (bLacksFirstBrowseProcedure()) {
    if (error) *error = kErrNoBrowseProcedure;
    bound_ = false;
    return false;
  }
  if (cacheSizeHint > 0) source_->SetSizeHint(file_.c_str(), cacheSizeHint);
  if (!source_->bOpenFile(file_.c_str())) return false;
  bound_ = true;
  UpdateCountStrategy();
  return true;
}

// An owner whose code does not run yet cannot tell its procedures.
bool CListContent::bLacksFirstBrowseProcedure() noexcept {
  return programmedBrowse_ && sink_->bHasCodeContext() && !sink_->bHasEventCode(kBrowseFirst);
}

// Gives up the cache's own references. A row that a pin still holds lives on with its position.
void CListContent::ReleaseRows() noexcept {
  for (CListRow* row : rows_) row->Release();
  rows_.clear();
}

// Empties everything read so far but keeps the source and the names, so that the content can be
// bound again. CloseSource goes further and releases the source as well.
void CListContent::ResetContent() noexcept {
  ClearInsertedRecords(true);
  ReleaseRows();
  firstRow_ = 0;
  // -1 stands for a count not yet known, as opposed to 0, which bCheckStillHasRows stores when it
  // has found no rows.
  cachedCount_ = -1;
  currentPin_.Reset();
  lastPositionPin_.Reset();
  DropPins();
  bound_ = variableBound_ = false;
  empty_ = true;
  endReached_ = false;
  FreeBackgroundCursor();
  KillTimer();
  backgroundRunning_ = false;
  rowsCounted_ = 0;
  treeFill_ = {};
}

void CListContent::CloseSource() noexcept {
  ClearInsertedRecords(true);
  ReleaseRows();
  currentPin_.Reset();
  lastPositionPin_.Reset();
  DropPins();
  DropPrefixFilter();
  FreeBackgroundCursor();
  KillTimer();
  // Comes after the rows and pins above, whose release still needs source_ to free their
  // positions.
  if (source_) source_->Release();
  source_ = nullptr;
  bound_ = variableBound_ = false;
  EndWalk();
}

namespace {

// Temporary sources of these kinds stay with the owner's window at the end of
// a browse; the others are detached from it.
bool bKeepsTemporarySource(int32_t kind) {
  return kind == 0 || kind == 51 || kind == 52 || kind == 55 || kind == 79;
}

}  // namespace

void CListContent::EndBrowse() noexcept {
  FreeBackgroundCursor();
  KillTimer();
  // The browse has to be released here, since CloseSource clears both bound_ and source_.
  if (bound_ && source_) {
    if (file_.find(u'$') != std::u16string::npos && !bKeepsTemporarySource(nGetSourceKind())) {
      source_->DetachWindow(uintptr_t(timerWindow_));
      source_->ReleaseBrowse(file_.c_str());
      source_->ReattachWindow();
    } else {
      source_->ReleaseBrowse(file_.c_str());
    }
  }
  CloseSource();
}

// A programmed browse has its order set by its procedures and so gets no key item. Otherwise the
// item given at binding wins over the sink's default.
std::u16string CListContent::pszKeyItem() const noexcept {
  if (programmedBrowse_) return u"";
  if (!keyItem_.empty()) return keyItem_;
  return sink_ ? sink_->DefaultBrowseItem() : std::u16string();
}

// The caller owns the position it gets and must free it, directly or through GiveBackPosition.
// kNoPosition needs no freeing.
int32_t CListContent::nSaveFilePosition() noexcept {
  if (!bound_ || file_.empty()) return ls::kNoPosition;
  return source_->nSavePosition(file_.c_str(), u"");
}

// Reading in the list's order.

bool CListContent::bAfterRead(bool) noexcept {
  const char16_t* file = file_.c_str();
  // A full search value counts as a hit when the record was found, while a prefix search or a
  // plain read counts as long as the file is not out of range.
  return bHasSearchValue() && !sink_->bPrefixSearch() ? source_->bFound(file) : !source_->bOutOfRange(file);
}

bool CListContent::bReadFirst(uint32_t flags) noexcept {
  if (!bound_) return false;
  // Reading from an end gives an exact place again, after bMoveBy may have left an estimated one.
  approximate_ = false;
  if (programmedBrowse_) return bRunBrowseProcedure(sink_->bAscending() ? kBrowseFirst : kBrowseLast);
  if (bHasSearchValue()) return bReadWithSearchValue(true);
  uint32_t options = (flags & 1) ? ls::kReadLocked : ls::kReadPlain;
  if (flags & 2) options |= ls::kReadSecondVariant;
  const std::u16string key = pszKeyItem();
  // In a descending list the first row is the last record in key order, so the two reads swap; the
  // other three read methods swap in the same way.
  const bool read = sink_->bAscending() ? source_->bReadFirst(file_.c_str(), key.c_str(), options)
                                        : source_->bReadLast(file_.c_str(), key.c_str(), options);
  return read && bAfterRead(read);
}

bool CListContent::bReadLast() noexcept {
  if (!bound_) return false;
  if (programmedBrowse_) return bRunBrowseProcedure(sink_->bAscending() ? kBrowseLast : kBrowseFirst);
  if (bHasSearchValue()) return bReadWithSearchValue(false);
  const std::u16string key = pszKeyItem();
  const bool read = sink_->bAscending() ? source_->bReadLast(file_.c_str(), key.c_str(), ls::kReadLocked)
                                        : source_->bReadFirst(file_.c_str(), key.c_str(), ls::kReadLocked);
  return read && bAfterRead(read);
}

bool CListContent::bReadNext() noexcept {
  if (!bound_) return false;
  if (programmedBrowse_) return bRunBrowseProcedure(sink_->bAscending() ? kBrowseNext : kBrowsePrevious);
  const std::u16string key = pszKeyItem();
  auto read = [&](uint32_t options) {
    return sink_->bAscending() ? source_->bReadNext(file_.c_str(), key.c_str(), options)
                               : source_->bReadPrevious(file_.c_str(), key.c_str(), options);
  };
  if (read(ls::kReadPlain)) return bAfterRead(true);
  const uint32_t error = source_->nLastError();
  // This one error is cleared and the same step tried once more with the second variant. If that
  // fails too, the error is looked at again for reporting.
  if (error == ls::kErrRetryWithVariant) {
    source_->ClearError();
    if (read(ls::kReadPlain | ls::kReadSecondVariant)) return bAfterRead(true);
  }
  ReportReadError();
  return false;
}

// Some failures are told to the user; the others only end the rows.
void CListContent::ReportReadError() noexcept {
  const uint32_t error = source_->nLastError();
  if (std::find(std::begin(ls::kReportedReadErrors), std::end(ls::kReportedReadErrors), error) !=
      std::end(ls::kReportedReadErrors))
    sink_->ReportSourceError(error, pszErrorText());
}

bool CListContent::bReadPrevious() noexcept {
  if (!bound_) return false;
  if (programmedBrowse_) return bRunBrowseProcedure(sink_->bAscending() ? kBrowsePrevious : kBrowseNext);
  const std::u16string key = pszKeyItem();
  const bool read = sink_->bAscending() ? source_->bReadPrevious(file_.c_str(), key.c_str(), ls::kReadPlain)
                                        : source_->bReadNext(file_.c_str(), key.c_str(), ls::kReadPlain);
  if (!read) ReportReadError();
  return read && bAfterRead(read);
}

// A next or previous procedure that leaves the file on the record it was on
// ends the list: the rows would otherwise repeat that record without end.
bool CListContent::bRunBrowseProcedure(uint32_t event) noexcept {
  if (!bound_) return false;
  // A read made from inside a running procedure must not start another one; it answers true and
  // leaves the file where the procedure put it.
  if (procedureGuard_) return true;
  const bool step = event == kBrowseNext || event == kBrowsePrevious;
  // The place is noted for steps only, and only while the file is in range, because first and last
  // procedures may rightly end on the record they started from.
  const int32_t before = step && !source_->bOutOfRange(file_.c_str()) ? nSaveFilePosition() : ls::kNoPosition;
  procedureGuard_ = true;
  sink_->RunBrowseProcedure(event);
  procedureGuard_ = false;
  // A procedure can end the list by the signal or by leaving the file out of range. The signal is
  // cleared right after so that it does not end the next read as well.
  const bool ended = endSignalled_ || source_->bOutOfRange(file_.c_str());
  endSignalled_ = false;
  bool stayed = false;
  if (before != ls::kNoPosition) {
    if (!ended) {
      const int32_t after = nSaveFilePosition();
      // If the new place cannot be saved, it counts as not having moved, which ends the list
      // rather than risking an endless one.
      stayed = after == ls::kNoPosition || source_->bSamePosition(before, after);
      if (after != ls::kNoPosition) source_->FreePosition(after);
    }
    source_->FreePosition(before);
  }
  return !ended && !stayed;
}

// Answers 1 to keep the record, 0 to skip it, 2 to stop and 4 on failure. No filter, a nested
// call, a procedure that did not run and an empty result all keep the record. A result such as 3
// is not among the allowed answers, so it sets filterError_ and gives 4.
int32_t CListContent::nRunFilterProcedure(uint32_t* error) noexcept {
  constexpr uint32_t kErrUnexpectedFilterAnswer = 10165;
  constexpr int32_t kKeep = 1, kSkip = 0, kStop = 2, kFailed = 4;
  if (!filterProcedure_ || procedureGuard_) return kKeep;
  if (!bound_ && !variableBound_) return kStop;
  procedureGuard_ = true;
  CTypedValue result;
  const bool ran = sink_->bRunFilterProcedure(&result);
  procedureGuard_ = false;
  if (!ran) return kKeep;
  if (endSignalled_) {
    endSignalled_ = false;
    return kStop;
  }
  if (result.bIsEmpty()) return kKeep;
  int32_t answer = 0;
  result.nGetInt32(&answer);
  if (answer == kKeep || answer == kSkip || answer == kStop) return answer;
  if (error) *error = kErrUnexpectedFilterAnswer;
  filterError_ = kErrUnexpectedFilterAnswer;
  return kFailed;
}

bool CListContent::bReadFirstKept() noexcept { return bReadFirst() && bSkipRejected(false, nullptr); }

bool CListContent::bReadLastKept() noexcept { return bReadLast() && bSkipRejected(true, nullptr); }

// Reads on in the given direction until the filter keeps a record. Answers of 0, 0 and 1 cause two
// further reads and then true; stop and failure both give false, as does running out of records.
bool CListContent::bSkipRejected(bool backwards, uint32_t* error) noexcept {
  int32_t answer = nRunFilterProcedure(error);
  while (answer == 0) {
    if (!(backwards ? bReadPrevious() : bReadNext())) return false;
    answer = nRunFilterProcedure(error);
  }
  return answer == 1;
}

// A cache row beside an inserted record reads it, or the record shown
// beyond it, instead of the next record in key order; an inserted record
// met in key order is passed over, as it shows where it was added.
bool CListContent::bReadRowAfter(int32_t index) noexcept {
  // Callers that merely count records pass -1, which leaves inserted records out of account; so
  // does memory mode.
  const bool rows = index >= 0 && !bMemoryMode();
  if (rows && bRowFollowsInsert(index, true)) return false;
  if (rows && bStepOverInsert(index, true)) return true;
  bool read = bReadNext() && bSkipRejected(false, nullptr);
  while (rows && read && bCurrentIsInserted()) read = bReadNext() && bSkipRejected(false, nullptr);
  return read;
}

bool CListContent::bReadRowBefore(int32_t index) noexcept {
  const bool rows = index >= 0 && !bMemoryMode();
  if (rows && bRowFollowsInsert(index, false)) return false;
  if (rows && bStepOverInsert(index, false)) return true;
  bool read = bReadPrevious() && bSkipRejected(true, nullptr);
  while (rows && read && bCurrentIsInserted()) read = bReadPrevious() && bSkipRejected(true, nullptr);
  return read;
}

bool CListContent::bSkipForward(int64_t count) noexcept {
  if (count == 0) return true;
  if (!bound_) return false;
  // Any of these three can drop records that the source would count, so the skip must go record by
  // record.
  if (bHasSearchValue() || filterProcedure_ || programmedBrowse_) {
    for (int64_t i = 0; i < count; ++i)
      if (!bReadRowAfter(-1)) return false;
    return true;
  }
  // In a descending list a skip forward by 5 is handed to the source as -5. The result comes from
  // the range test, not from the answer of the call.
  int64_t moved = sink_->bAscending() ? count : -count;
  source_->bSkipCounted(file_.c_str(), pszKeyItem().c_str(), &moved, ls::kReadPlain);
  return !source_->bOutOfRange(file_.c_str());
}

bool CListContent::bSkipBackward(int64_t count) noexcept {
  if (count == 0) return true;
  if (!bound_) return false;
  if (bHasSearchValue() || filterProcedure_ || programmedBrowse_) {
    for (int64_t i = 0; i < count; ++i)
      if (!bReadRowBefore(-1)) return false;
    return true;
  }
  int64_t moved = sink_->bAscending() ? -count : count;
  source_->bSkipCounted(file_.c_str(), pszKeyItem().c_str(), &moved, ls::kReadPlain);
  return !source_->bOutOfRange(file_.c_str());
}

bool CListContent::bMoveBy(int64_t count, int32_t from) noexcept {
  if (count == 0) return true;
  ClearInsertedRecords(false);
  const int64_t total = nGetRowCount();
  // Without a known total there is no scale to jump on: skip instead.
  if ((count >= -kLongMove && count <= kLongMove) || timerId_ || total <= 0)
    return count > 0 ? bSkipForward(count) : bSkipBackward(-count);
  // For a long move with 1000 rows, from 100 and count 400, the target is 500 and the place 500
  // per mille, passed as 501. In a descending list 999 - 500 gives 499, passed as 500. The limits
  // keep the passed value between 1 and 1000.
  const double target = double(std::max<int64_t>(count + from, 0));
  int32_t perMille = int32_t(std::min(999.0, target / double(total) * 1000.0));
  if (!sink_->bAscending()) perMille = 999 - perMille;
  approximate_ = true;
  if (source_->bGoToPerMillePosition(file_.c_str(), pszKeyItem().c_str(), perMille + 1, ls::kPerMilleOption))
    return true;
  // A source without per-mille places is skipped through.
  approximate_ = false;
  return count > 0 ? bSkipForward(count) : bSkipBackward(-count);
}

// The row cache.

bool CListContent::bCurrentItemData(std::u16string* out) noexcept {
  return sink_->bMakeItemData(source_, file_, out);
}

// The new row owns the saved position and comes with one reference, which the caller must put in
// the cache or release. Null means that the position could not be saved or the row not made.
CListRow* CListContent::pNewCurrentRow(std::u16string itemData) noexcept {
  const int32_t position = source_->nSavePosition(file_.c_str(), pszKeyItem().c_str());
  if (position == ls::kNoPosition) return nullptr;
  CListRow* row = new (std::nothrow) CListRow(this, std::move(itemData), position);
  if (row) sink_->RowMade(*row);
  return row;
}

int32_t CListContent::nCacheIndex(int32_t row) const noexcept {
  if (bMemoryMode()) return row;
  // With firstRow_ 40 and 10 cached rows, row 45 has index 5 and row 50 gives -1. The wider type
  // keeps the subtraction from overflowing.
  const int64_t index = int64_t(row) - firstRow_;
  return index < 0 || index >= int64_t(rows_.size()) ? -1 : int32_t(index);
}

// Looks in the current pin, the cache, the last position pin and then the other pins, so a row
// scrolled out of the cache can still be found. The pointer is borrowed: a caller that keeps it
// needs a pin.
CListRow* CListContent::pGetRow(int32_t row) const noexcept {
  if (!bound_ || bMemoryMode() || row < 0) return nullptr;
  if (currentPin_.row == row && currentPin_.record) return currentPin_.record;
  if (const int32_t index = nCacheIndex(row); index >= 0) return rows_[index];
  if (lastPositionPin_.row == row) return lastPositionPin_.record;
  for (const CRowPin& pin : pins_)
    if (pin.row == row) return pin.record;
  return nullptr;
}

int32_t CListContent::nRowPosition(int32_t row) const noexcept {
  const CListRow* found = pGetRow(row);
  return found ? found->position : ls::kNoPosition;
}

void CListContent::NotifyRow(int32_t index, uint32_t flags) noexcept {
  // Turns the flags into the sink's own: 4 becomes 128, 8 becomes 256, and 6 becomes 128 + 16 =
  // 144. The index becomes a row number by adding firstRow_.
  sink_->RowChanged(firstRow_ + index, ((flags >> 2) & 3) * 128 + ((flags & 2) ? 16 : 0));
}

bool CListContent::bStoreRow(int32_t index, std::u16string itemData, bool secondVariant) noexcept {
  CListRow* row = pNewCurrentRow(std::move(itemData));
  if (!row) return false;
  if (secondVariant) row->flags |= CListRow::kReadWithSecondVariant;
  // An index inside the cache replaces that row; any other is appended. With 3 rows, index 7 is
  // therefore stored at index 3.
  if (index >= 0 && index < int32_t(rows_.size())) {
    // What the owner attached to the row stays with it.
    if (!row->attachment) row->attachment = std::move(rows_[index]->attachment);
    rows_[index]->Release();
    rows_[index] = row;
  } else {
    rows_.push_back(row);
    index = int32_t(rows_.size()) - 1;
  }
  // pGetRow asks the current pin first, so without this it would go on answering with the replaced
  // row.
  if (currentPin_.row == firstRow_ + index) currentPin_.Set(currentPin_.row, row);
  return true;
}

bool CListContent::bReadFirstRowIntoCache() noexcept {
  if (!bReadFirst()) {
    empty_ = true;
    return false;
  }
  // Cleared before the filter is asked: a file whose records are all rejected does not count as
  // empty here.
  empty_ = false;
  if (!bSkipRejected(false, nullptr)) return false;
  std::u16string item;
  if (!bCurrentItemData(&item)) return false;
  if (bMemoryMode()) {
    sink_->AppendItem(item, source_->nSavePosition(file_.c_str(), pszKeyItem().c_str()));
    return true;
  }
  if (!bStoreRow(0, std::move(item), false)) return false;
  NotifyRow(0, 4);
  return true;
}

// An empty row stands where a read failed.
static CListRow* pEmptyRow(CListContent* content) { return new (std::nothrow) CListRow(content, u"", -1); }

// The file must stand on the row before index. On failure outside memory mode an empty row takes
// the place, so the cache may have grown by one even though the answer is false; nScroll and
// bExtendCache remove that row again.
bool CListContent::bFetchRow(int32_t index) noexcept {
  std::u16string item;
  if (bReadRowAfter(index - 1) && bCurrentItemData(&item)) {
    if (bMemoryMode()) {
      sink_->AppendItem(item, source_->nSavePosition(file_.c_str(), pszKeyItem().c_str()));
      return true;
    }
    if (bStoreRow(index, std::move(item), false)) {
      NotifyRow(index, 4);
      return true;
    }
  }
  if (bound_ && !bMemoryMode()) {
    if (index >= int32_t(rows_.size())) {
      if (CListRow* empty = pEmptyRow(this)) rows_.push_back(empty);
    } else if (CListRow* empty = pEmptyRow(this)) {
      rows_[index]->Release();
      rows_[index] = empty;
    }
  }
  return false;
}

// The file must stand on the row after index, and index must already hold a row to be replaced,
// since bStoreRow would otherwise append. On failure that row stays as it was.
bool CListContent::bFetchPreviousRow(int32_t index) noexcept {
  std::u16string item;
  if (!bReadRowBefore(index + 1) || !bCurrentItemData(&item) || !bStoreRow(index, std::move(item), false)) return false;
  NotifyRow(index, 4);
  return true;
}

// A null row and an empty row without a position both give false, so a result of pGetRow can be
// passed in unchecked.
bool CListContent::bRestoreRowPosition(const CListRow* row) noexcept {
  return row && row->position != ls::kNoPosition && source_->bRestorePosition(row->position, ls::kRestoreQuiet);
}

// Restores and then frees a position, so the saved value must not be used afterwards.
void CListContent::GiveBackPosition(int32_t saved) noexcept {
  if (saved == ls::kNoPosition || !source_) return;
  source_->bRestorePosition(saved, ls::kRestoreKeep);
  source_->FreePosition(saved);
}

void CListContent::ClearCache() noexcept { ReleaseRows(); }

bool CListContent::bCheckStillHasRows(bool keepPosition) noexcept {
  if (!bound_) return false;
  const int32_t saved = keepPosition ? nSaveFilePosition() : ls::kNoPosition;
  const bool hasRows = bReadFirst();
  GiveBackPosition(saved);
  if (hasRows) return true;
  ReleaseRows();
  firstRow_ = 0;
  cachedCount_ = rowsCounted_ = 0;
  empty_ = true;
  return false;
}

void CListContent::TruncateCache(int32_t index) noexcept {
  if (index < 1 || index >= int32_t(rows_.size())) return;
  // Dropping a row with data means that the cache no longer reaches the end of the list. Dropping
  // the empty row left by a failed read does not change that.
  if (!rows_[index]->itemData.empty()) endReached_ = false;
  for (size_t i = size_t(index); i < rows_.size(); ++i) rows_[i]->Release();
  rows_.resize(size_t(index));
}

// Answers 0 when it could start, even if it moved fewer rows than asked; moved tells how many,
// negative for upwards. Rows are added without any being dropped at the other end, so the cache
// grows.
int32_t CListContent::nScroll(int32_t count, int32_t* moved) noexcept {
  *moved = 0;
  if (!bound_) return kUnbound;
  if (rows_.empty()) return 1;
  const int32_t before = int32_t(rows_.size());
  if (count > 0) {
    if (!bRestoreRowPosition(rows_.back())) return 1;
    for (int32_t step = 0; step < count; ++step) {
      if (!bFetchRow(int32_t(rows_.size()))) {
        endReached_ = true;
        // Starting with 10 rows and failing at step 3, the cache holds 13 read rows and an empty
        // one; cutting at 13 removes just the empty one.
        TruncateCache(before + step);
        break;
      }
      ++*moved;
    }
    return 0;
  }
  if (!bRestoreRowPosition(rows_.front())) return 1;
  for (int32_t step = 0; step > count && firstRow_ > 0; --step) {
    CListRow* empty = pEmptyRow(this);
    if (!empty) break;
    // The empty row gives bFetchPreviousRow a place to fill, and firstRow_ goes down first so that
    // the sink is told the right row number. Both are undone if the read fails.
    rows_.insert(rows_.begin(), empty);
    --firstRow_;
    if (!bFetchPreviousRow(0)) {
      ++firstRow_;
      rows_.front()->Release();
      rows_.erase(rows_.begin());
      break;
    }
    --*moved;
  }
  return 0;
}

void CListContent::SetFirstRow(int32_t row) noexcept {
  if (!bound_ || row == firstRow_ || row < 0) return;
  // The window keeps its size. With firstRow_ 20 and 10 rows, going to row 23 drops three rows and
  // reads three, while going to row 35 is too far and reads all 10 again.
  const int32_t count = std::max<int32_t>(int32_t(rows_.size()), 1);
  const int64_t delta = int64_t(row) - firstRow_;
  if (!rows_.empty() && delta > 0 && delta < count) {
    if (!bRestoreRowPosition(rows_.back())) return;
    for (int64_t step = 0; step < delta; ++step) {
      rows_.front()->Release();
      rows_.erase(rows_.begin());
      ++firstRow_;
      // The answer is not needed, as a failed read leaves an empty row and the window stays full.
      bFetchRow(int32_t(rows_.size()));
    }
    return;
  }
  if (!rows_.empty() && delta < 0 && -delta < count) {
    if (!bRestoreRowPosition(rows_.front())) return;
    for (int64_t step = 0; step > delta; --step) {
      InsertEmptyFirstRow();
      --firstRow_;
      bFetchPreviousRow(0);
    }
    return;
  }
  // A longer move reads the whole window again.
  bool positioned;
  const int64_t total = nGetRowCount();
  if (row == 0) {
    positioned = bReadFirstKept();
  } else if (row == total - 1 && !timerId_) {
    positioned = bReadLastKept();
  } else {
    // Needs the old front row, so the cache may be cleared only after this. If the relative move
    // fails, the row is sought from the start of the list.
    positioned = !rows_.empty() && bRestoreRowPosition(rows_.front()) && bMoveBy(delta, firstRow_);
    if (!positioned) positioned = bReadFirstKept() && bMoveBy(row, 0);
  }
  ClearCache();
  firstRow_ = row;
  std::u16string item;
  if (!positioned || !bCurrentItemData(&item) || !bStoreRow(0, std::move(item), false)) {
    if (CListRow* empty = pEmptyRow(this)) rows_.push_back(empty);
  } else {
    NotifyRow(0, 4);
  }
  for (int32_t index = 1; index < count; ++index)
    if (!bFetchRow(index)) break;
}

bool CListContent::bExtendCache(int32_t rows, bool pad) noexcept {
  // Reading the extra rows moves the file, so its place is saved here and given back at the end.
  const int32_t saved = source_->nSavePosition(file_.c_str(), pszKeyItem().c_str());
  bool positioned = rows_.empty() ? bReadFirstRowIntoCache() : bRestoreRowPosition(rows_.back());
  while (positioned && int32_t(rows_.size()) < rows) {
    if (!bFetchRow(int32_t(rows_.size()))) {
      endReached_ = true;
      // Removes the empty row that the failed bFetchRow added; padding, if asked for, is done
      // separately below.
      rows_.back()->Release();
      rows_.pop_back();
      break;
    }
  }
  while (pad && int32_t(rows_.size()) < rows)
    if (CListRow* empty = pEmptyRow(this)) rows_.push_back(empty);
    else break;
  GiveBackPosition(saved);
  return positioned;
}

bool CListContent::bResizeCache(int32_t rows, bool pad) noexcept {
  if (!bound_) return true;
  if (rows == 0) {
    ClearCache();
    return true;
  }
  // Zero was dealt with above, so this turns a negative size into 1.
  rows = std::max(rows, 1);
  if (rows < int32_t(rows_.size())) {
    TruncateCache(rows);
    return true;
  }
  return bExtendCache(rows, pad);
}

bool CListContent::bGoToRow(int32_t row) noexcept {
  if (bMemoryMode()) return false;
  return bRestoreRowPosition(pGetRow(row));
}

// Tries the near starting points before the far one: a pin on the row, the first row, the last
// position if fewer than 10 rows away, the end of the cache, and finally a skip from the start.
// From a last position of 100, row 107 is a skip of 7, while row 110 is already too far.
bool CListContent::bPositionOnRow(int32_t row) noexcept {
  if (!sink_ || !bound_) return false;
  for (const CRowPin& pin : pins_)
    if (pin.row == row) return bRestoreRowPosition(pin.record);
  bool positioned = false;
  const int32_t pinned = lastPositionPin_.row;
  if (row == 0) {
    positioned = bReadFirstKept();
  } else if (pinned >= 0 && row > pinned && row - pinned < 10 && bRestoreRowPosition(lastPositionPin_.record)) {
    positioned = bSkipForward(row - pinned);
  } else if (pinned >= 0 && row < pinned && pinned - row < 10 && bRestoreRowPosition(lastPositionPin_.record)) {
    positioned = bSkipBackward(pinned - row);
  } else if (!rows_.empty() && row == firstRow_ + int32_t(rows_.size()) && bRestoreRowPosition(rows_.back())) {
    positioned = bReadRowAfter(int32_t(rows_.size()) - 1);
  } else {
    positioned = bReadFirstKept() && bSkipForward(row);
  }
  if (!positioned) return false;
  // Remembers the row as a starting point for the next call. Failing to do so does not matter to
  // the result, because the file already stands on the row.
  bPinLastPosition(row);
  return true;
}

// The row made current last is taken again when the file still stands on
// its record or goes back to it: reads since may have moved the file.
bool CListContent::bMakeCurrent(int32_t row) noexcept {
  if (row == currentPin_.row && row != -1) {
    const CListRow* pinned = currentPin_.record;
    if (!pinned || pinned->position == ls::kNoPosition || bOnRecord(pinned) || bRestoreRowPosition(pinned))
      return true;
  }
  currentPin_.Reset();
  if (row == -1) return true;
  if (!bGoToRow(row) && !bPositionOnRow(row)) return false;
  if (CListRow* cached = pGetRow(row)) {
    currentPin_.Set(row, cached);
    return true;
  }
  std::u16string item;
  if (CListRow* record = bCurrentItemData(&item) ? pNewCurrentRow(std::move(item)) : nullptr) {
    currentPin_.Set(row, record);
    // The pin holds its own reference, so the one from creation is given up here. If no record
    // could be made, the answer is still true with the pin left empty.
    record->Release();
  }
  return true;
}

// Pins are not merged: a row pinned twice needs two calls of UnpinRow, which removes one pin at a
// time.
bool CListContent::bPinRow(int32_t row) noexcept {
  CListRow* record = pGetRow(row);
  if (!record) return false;
  pins_.emplace_back();
  pins_.back().Set(row, record);
  return true;
}

void CListContent::UnpinRow(int32_t row) noexcept {
  for (auto pin = pins_.begin(); pin != pins_.end(); ++pin)
    if (pin->row == row) {
      pin->Reset();
      pins_.erase(pin);
      return;
    }
}

void CListContent::DropPins() noexcept {
  for (CRowPin& pin : pins_) pin.Reset();
  pins_.clear();
}

// With delta 1 and after 5, a pin on row 6 moves to 7 and one on row 5 stays. A pin without a row
// has -1 and is passed over.
void CListContent::ShiftPins(int32_t delta, int32_t after) noexcept {
  for (CRowPin& pin : pins_)
    if (pin.row != -1 && pin.row > after) pin.row += delta;
  if (currentPin_.row != -1 && currentPin_.row > after) currentPin_.row += delta;
}

// Names, items and single cache operations.

void CListContent::SetSourceNames(const std::u16string& file, const std::u16string& keyItem) noexcept {
  if (bVariableSource()) return;
  file_ = file;
  keyItem_ = keyItem;
}

bool CListContent::BindSourceIfNeeded(IListSource* source, IListRowSink* sink) noexcept {
  if (bound_) return true;
  return BindSource(source, sink, file_, keyItem_);
}

void CListContent::GetItemValue(CTypedValue* value, const std::u16string& item) noexcept {
  *value = CTypedValue();
  if (bound_ && source_->bReadItem(file_.c_str(), item.c_str(), value)) return;
  *value = CTypedValue();
  value->SetMarkerBits(kTypeNullBit);
}

bool CListContent::bStoreRowAndNotify(int32_t index, std::u16string itemData, uint32_t flags) noexcept {
  if (!bStoreRow(index, std::move(itemData), flags & 1)) return false;
  // An index past the end was appended, so the notification is limited to the last row: index 9
  // with 5 rows is stored and reported as 5.
  NotifyRow(std::min<int32_t>(index, int32_t(rows_.size()) - 1), flags);
  return true;
}

void CListContent::RemoveCachedRow(int32_t index) noexcept {
  if (index < 0 || index >= int32_t(rows_.size())) return;
  // The replacement is made first, so that a failed allocation leaves the cache unchanged. The
  // rows behind the removed one move up, and the empty row at the end keeps the size.
  CListRow* empty = pEmptyRow(this);
  if (!empty) return;
  rows_[size_t(index)]->Release();
  rows_.erase(rows_.begin() + index);
  rows_.push_back(empty);
}

// Drops the last row to keep the size of the cache, and leaves firstRow_ to the caller, as
// SetFirstRow shows.
void CListContent::InsertEmptyFirstRow() noexcept {
  CListRow* empty = pEmptyRow(this);
  if (!empty) return;
  if (!rows_.empty()) {
    rows_.back()->Release();
    rows_.pop_back();
  }
  rows_.insert(rows_.begin(), empty);
}

void CListContent::AppendEmptyRows(int32_t count) noexcept {
  for (int32_t i = 0; i < count; ++i)
    if (CListRow* empty = pEmptyRow(this)) rows_.push_back(empty);
}

void CListContent::DropLastRow() noexcept {
  if (!bound_ || rows_.empty()) return;
  rows_.back()->Release();
  rows_.pop_back();
}

// Row numbers of the remaining rows do not change, as firstRow_ rises with each row dropped. With
// firstRow_ 10, three rows and row 15, it stops at 13 with an empty cache.
void CListContent::DropFrontRows(int32_t row) noexcept {
  while (firstRow_ < row && !rows_.empty()) {
    rows_.front()->Release();
    rows_.erase(rows_.begin());
    ++firstRow_;
  }
}

std::u16string CListContent::nReadCurrentItem() noexcept {
  std::u16string item;
  if (!bound_ || !bCurrentItemData(&item)) item.clear();
  return item;
}

int32_t CListContent::nFetchNextIntoCache(int32_t index, bool first) noexcept {
  // Only the first call of a series goes to the cached row; later ones continue from where the
  // file stands, so no other read may come between them. 1 means that the start was not reached, 2
  // that no row was read or stored.
  if (first && (index < 0 || index >= int32_t(rows_.size()) || !bRestoreRowPosition(rows_[size_t(index)]))) return 1;
  std::u16string item;
  if (!bReadNext() || !bCurrentItemData(&item)) return 2;
  return bStoreRowAndNotify(index + 1, std::move(item), 4) ? 0 : 2;
}

int32_t CListContent::nFetchPreviousIntoCache(bool first) noexcept {
  // Starts from index 1 because index 0 is the place to be filled, hence the need for two rows.
  if (first && (rows_.size() < 2 || !bRestoreRowPosition(rows_[1]))) return 1;
  std::u16string item;
  if (!bReadPrevious() || !bCurrentItemData(&item)) return 2;
  return bStoreRowAndNotify(0, std::move(item), 4) ? 0 : 2;
}

bool CListContent::bGoToCachedRow(int32_t index) noexcept {
  if (index < 0 || index >= int32_t(rows_.size())) return false;
  const CListRow* row = currentPin_.row == firstRow_ + index && currentPin_.record ? currentPin_.record : rows_[size_t(index)];
  return bRestoreRowPosition(row);
}

bool CListContent::bRefreshRow(int32_t row) noexcept {
  const int32_t index = nCacheIndex(row);
  if (index < 0 || index >= int32_t(rows_.size())) return false;
  if (!bRestoreRowPosition(rows_[size_t(index)])) return false;
  // A position can still be restored when its record has been deleted; the cached row is then left
  // as it is and false is returned.
  if (source_->nRecordState(file_.c_str()) == ls::kRecordDeleted) return false;
  std::u16string item;
  return bCurrentItemData(&item) && bStoreRowAndNotify(index, std::move(item), 8);
}

// A false answer has two meanings, told apart by notFound: the row has no known position, or the
// file stands on another record.
bool CListContent::bIsCurrentRecord(int32_t row, bool* notFound) noexcept {
  *notFound = false;
  const CListRow* record = pGetRow(row);
  if (!record || record->position == ls::kNoPosition) {
    *notFound = true;
    return false;
  }
  return bOnRecord(record);
}

bool CListContent::bOnRecord(const CListRow* record) noexcept {
  // The position is taken for the comparison alone and freed again; the file itself does not move.
  const int32_t current = source_->nSavePosition(file_.c_str(), pszKeyItem().c_str());
  if (current == ls::kNoPosition) return false;
  const bool same = source_->bSamePosition(record->position, current);
  source_->FreePosition(current);
  return same;
}

bool CListContent::bPinLastPosition(int32_t row) noexcept {
  // The old pin is dropped first, so after a failure there is no last position rather than an
  // outdated one.
  lastPositionPin_.Reset();
  std::u16string item;
  CListRow* record = bCurrentItemData(&item) ? pNewCurrentRow(std::move(item)) : nullptr;
  if (!record) return false;
  lastPositionPin_.Set(row, record);
  record->Release();
  return true;
}

// Tests whether a row can be reached without moving the file for the caller. A row reached by
// reading stays in the last position pin, where pGetRow can find it later.
bool CListContent::bGoToRowAndRestore(int32_t row) noexcept {
  const int32_t saved = source_ ? source_->nSavePosition(file_.c_str(), pszKeyItem().c_str()) : ls::kNoPosition;
  const bool positioned = bPositionOnRow(row);
  GiveBackPosition(saved);
  return positioned;
}
