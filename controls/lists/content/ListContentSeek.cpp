// Seeking in a bound list, its search value and prefix filter, and the
// records added and deleted while the list is browsed.
#include <algorithm>
#include <new>

#include "common/values/TypeCodes.h"
#include "controls/lists/content/ListContent.h"

namespace ls = listsource;

namespace {

constexpr char16_t kLastCharacter = u'\xFFFF';
constexpr uint32_t kErrUnbound = 10039;
constexpr uint32_t kErrNoSuchRow = 10068;
constexpr int32_t kSeekModes8192[] = {1, 257};
constexpr int32_t kSeekModesPlain[] = {129, 385};
constexpr int32_t kSeekModesGoOn[] = {2, 258};

template <size_t N>
bool bIn(const int32_t (&modes)[N], int32_t mode) {
  return std::find(std::begin(modes), std::end(modes), mode) != std::end(modes);
}

// The text of a text value (null for other values).
const char16_t* pTextOf(CTypedValue& value) {
  const char16_t* text = nullptr;
  if (value.nLowType() != kTypeString && value.nLowType() != kTypeOwnWideText) return nullptr;
  // A text value that holds a null pointer gives the empty text, so null means that the value is
  // no text or could not be read.
  return value.nGetTextW(&text) == 0 ? (text ? text : u"") : nullptr;
}

}  // namespace

// Text counts as a search value once it has a first character; a value of another type counts as
// soon as it is not empty.
bool CListContent::bHasSearchValue() const noexcept {
  if (searchValue_.bIsEmpty()) return false;
  CTypedValue copy(searchValue_);
  const char16_t* text = pTextOf(copy);
  return !text || *text;
}

void CListContent::SetSearchValue(const CTypedValue& value) noexcept {
  CTypedValue next(value);
  const char16_t* text = pTextOf(next);
  const bool nextEmpty = next.bIsEmpty() || (text && !*text);
  // bHasSearchValue still looks at the old value here, so this branch runs when a search value is
  // being cleared. EndFilter has to come before DropPrefixFilter, which clears the file and item
  // names it needs.
  if (bHasSearchValue() && nextEmpty && bound_) {
    if (sink_->bPrefixSearch() && !prefixItem_.empty() && !prefixFile_.empty())
      source_->EndFilter(prefixFile_.c_str(), prefixItem_.c_str());
    DropPrefixFilter();
  }
  searchValue_ = nextEmpty ? CTypedValue() : next;
  UpdateCountStrategy();
}

// Limits the file to the search value on the browse item. Text becomes a range: "ab" gives the
// bounds "ab" and "ab" plus kLastCharacter, which in plain character order take in "abc" but not
// "ac". Other values serve as both bounds. The position saved before the filter is held until
// DropPrefixFilter.
bool CListContent::SetPrefixFilter() noexcept {
  DropPrefixFilter();
  if (!bound_) return false;
  const std::u16string item = sink_->DefaultBrowseItem();
  positionBeforeFilter_ = source_->nSavePosition(file_.c_str(), item.c_str());
  prefixItem_ = item;
  prefixFile_ = file_;
  CTypedValue lower(searchValue_);
  if (const char16_t* text = bIsTextItem(item) ? pTextOf(lower) : nullptr) {
    std::u16string upperText(text);
    upperText += kLastCharacter;
    CTypedValue upper;
    upper.SetString(upperText.c_str());
    return source_->bSetFilter(file_.c_str(), item.c_str(), lower, upper);
  }
  return source_->bSetFilter(file_.c_str(), item.c_str(), lower, lower);
}

// Restores the position from before the filter and then the current one, so that the source ends
// on the record it was on, and frees both. Without a current position the old one is just freed.
// The filter itself is not ended here; SetSearchValue does that.
void CListContent::DropPrefixFilter() noexcept {
  if (positionBeforeFilter_ != ls::kNoPosition && source_) {
    const int32_t current = source_->nSavePosition(prefixFile_.c_str(), u"");
    if (current == ls::kNoPosition) {
      source_->FreePosition(positionBeforeFilter_);
    } else {
      source_->bRestorePosition(positionBeforeFilter_, ls::kRestoreAfterFilter);
      source_->bRestorePosition(current, 0);
      source_->FreePosition(positionBeforeFilter_);
      source_->FreePosition(current);
    }
  }
  positionBeforeFilter_ = ls::kNoPosition;
  prefixItem_.clear();
  prefixFile_.clear();
}

bool CListContent::bReadWithSearchValue(bool first) noexcept {
  const bool ascending = sink_->bAscending();
  // The first row of a descending list is the last record of the file, so first with descending,
  // or last with ascending, reads from the end.
  const bool fromStart = first == ascending;
  const std::u16string key = pszKeyItem();
  if (sink_->bPrefixSearch()) {
    if (!SetPrefixFilter()) return false;
    const bool read = fromStart ? source_->bReadFirst(file_.c_str(), key.c_str(), ls::kReadPlain)
                                : source_->bReadLast(file_.c_str(), key.c_str(), ls::kReadPlain);
    return read && !source_->bOutOfRange(file_.c_str());
  }
  const bool sought = fromStart ? source_->bSeekFirst(file_.c_str(), key.c_str(), searchValue_, ls::kSeekExact)
                                : source_->bSeekLast(file_.c_str(), key.c_str(), searchValue_, ls::kSeekExact);
  return sought && source_->bFound(file_.c_str());
}

// Returns the row found, or -1. The plain modes return 1 as a mere yes, without moving the window.
// In memory mode the row is looked up among the sink's items by position; otherwise
// nCurrentRowNumber gives it and the window moves there.
int32_t CListContent::nSeek(const std::u16string& item, const CTypedValue& value, int32_t mode,
                            int32_t* firstRow) noexcept {
  if (item.empty() || !bound_ || programmedBrowse_) return -1;
  ClearInsertedRecords(false);
  const uint32_t options = bIn(kSeekModes8192, mode)   ? ls::kSeekGeneric
                           : bIn(kSeekModesPlain, mode) ? 0
                                                        : ls::kSeekNearest;
  bool found = source_->bSeekFirst(file_.c_str(), item.c_str(), value, options);
  // For a nearest seek a record in range is enough, so the range test replaces the answer of
  // bSeekFirst.
  if (options == ls::kSeekNearest) found = !source_->bOutOfRange(file_.c_str());
  if (!found && !bIn(kSeekModesGoOn, mode)) return -1;
  if (source_->bOutOfRange(file_.c_str()) || !bSkipRejected(false, nullptr)) return -1;
  if (bIn(kSeekModesPlain, mode)) return 1;
  if (bMemoryMode()) {
    const int32_t here = source_->nSavePosition(file_.c_str(), pszKeyItem().c_str());
    const int32_t row = nFindRowOfPosition(here);
    source_->FreePosition(here);
    return row;
  }
  bool exact = false;
  const int64_t row = nCurrentRowNumber(item == pszKeyItem() ? kKeepKeyItem : 0, &exact);
  if (row < 0) return -1;
  // A row at or past the running count moves the count on: with 500 rows counted and row 800
  // found, CountOnFromFoundRow takes over at 800.
  if (backgroundRunning_ && !endReached_ && row >= rowsCounted_) CountOnFromFoundRow(row);
  const int32_t found32 = int32_t(std::min<int64_t>(row, INT32_MAX));
  if (bRepositionWindow(found32, firstRow, mode & kSeekKeepPosition)) return found32;
  sink_->RefillFromSource();
  return -1;
}

// Different position numbers can mark the same record, so the source is asked when the numbers
// differ. An item without a position of its own cannot match.
int32_t CListContent::nFindRowOfPosition(int32_t position) noexcept {
  if (!bound_ || position == ls::kNoPosition) return -1;
  const int32_t count = sink_->nItemCount();
  for (int32_t row = 0; row < count; ++row) {
    const int32_t own = sink_->nItemPosition(row);
    if (own == position || (own != ls::kNoPosition && source_->bSamePosition(own, position))) return row;
  }
  return -1;
}

// With a search value the prefix filter is set anew before the seek. The position saved beforehand
// is restored afterwards unless the mode has kSeekKeepPosition, and it is freed either way.
int32_t CListContent::nSeekWrapper(const std::u16string& item, const CTypedValue& value, int32_t mode,
                                   int32_t* firstRow) noexcept {
  if (!bound_) return -1;
  int32_t saved = ls::kNoPosition;
  if (bHasSearchValue()) {
    saved = source_->nSavePosition(file_.c_str(), pszKeyItem().c_str());
    SetPrefixFilter();
  }
  const int32_t row = nSeek(item, value, mode, firstRow);
  if (saved != ls::kNoPosition) {
    if (!(mode & kSeekKeepPosition)) source_->bRestorePosition(saved, ls::kRestoreAfterFilter);
    source_->FreePosition(saved);
  }
  return row;
}

// Puts the source's current record at the top of the window, or lower when too few rows follow it.
// With 100 rows, a window of 10 and row 95, excess is 10 + 95 - 100 = 5, so the window shows rows
// 90 to 99.
bool CListContent::bRepositionWindow(int32_t row, int32_t* firstRow, bool keep) noexcept {
  const int32_t saved = keep ? ls::kNoPosition : source_->nSavePosition(file_.c_str(), pszKeyItem().c_str());
  const int32_t count = std::max<int32_t>(int32_t(rows_.size()), 1);
  const int64_t total = nGetRowCount();
  int32_t first = row;
  const int64_t excess = count + int64_t(row) - total;
  for (int64_t back = 0; back < excess && first > 0; ++back) {
    // first moves only after a successful read, so it still names the source's record when
    // stepping back stops early.
    if (!bReadPrevious()) break;
    --first;
  }
  ClearCache();
  firstRow_ = first;
  bool ok = false;
  std::u16string item;
  if (bCurrentItemData(&item) && bStoreRow(0, std::move(item), false)) {
    NotifyRow(0, 4);
    ok = true;
    for (int32_t index = 1; index < count && ok; ++index)
      if (!bFetchRow(index)) {
        TruncateCache(index);
        ok = false;
      }
  }
  GiveBackPosition(saved);
  if (firstRow) *firstRow = firstRow_;
  return ok;
}

// Shows the last rows of the file; -1 asks for as many as the window holds now. Without a timer,
// placeholders are made first and then filled from the bottom up: with 100 rows and 10 wanted,
// firstRow_ is 90 and indexes 9 down to 0 are filled.
void CListContent::ReloadFromEnd(int32_t rows) noexcept {
  if (!bound_ || rows == 0) return;
  if (rows == -1) rows = int32_t(rows_.size());
  const int64_t total = nGetRowCount();
  rows = int32_t(std::min<int64_t>(rows, total));
  if (rows <= 0) return;
  if (timerId_) {
    SetFirstRow(int32_t(std::min<int64_t>(total - rows, INT32_MAX)));
    return;
  }
  ClearCache();
  for (int32_t i = 0; i < rows; ++i)
    if (CListRow* empty = new (std::nothrow) CListRow(this, u"", -1)) rows_.push_back(empty);
  // A placeholder that could not be allocated is left out, so the first row is worked out from the
  // rows really held.
  firstRow_ = int32_t(std::min<int64_t>(total - int64_t(rows_.size()), INT32_MAX));
  std::u16string item;
  if (rows_.empty() || !bReadLastKept() || !bCurrentItemData(&item)) return;
  const int32_t last = int32_t(rows_.size()) - 1;
  if (!bStoreRow(last, std::move(item), false)) return;
  NotifyRow(last, 4);
  for (int32_t index = last - 1; index >= 0; --index)
    if (!bFetchPreviousRow(index)) break;
}

int32_t CListContent::nDuplicatePosition(int32_t position) noexcept {
  if (position == ls::kNoPosition || !bound_) return ls::kNoPosition;
  return source_->nDuplicatePosition(position);
}

void CListContent::FreeInsertedRecord(CInsertedRecord& record) noexcept {
  for (int32_t* position : {&record.inserted, &record.before, &record.after}) {
    FreeRowPosition(*position);
    *position = ls::kNoPosition;
  }
}

// Notes the neighbours before the record is added: for row 5 these are rows 4 and 5, between which
// the new record will stand. nInsertRecordAt later adds the record's own position.
void CListContent::SetPendingInsert(int32_t row) noexcept {
  DropPendingInsert();
  if (!bound_) return;
  pendingRow_ = row;
  pending_.before = nDuplicatePosition(nRowPosition(row - 1));
  pending_.after = nDuplicatePosition(nRowPosition(row));
}

// The pointer goes into inserted_, so adding, erasing or clearing entries can make it invalid.
const CListContent::CInsertedRecord* CListContent::pInsertedEntryOf(int32_t position) noexcept {
  if (position == ls::kNoPosition) return nullptr;
  for (const CInsertedRecord& entry : inserted_)
    if (source_->bSamePosition(entry.inserted, position)) return &entry;
  return nullptr;
}

bool CListContent::bCurrentIsInserted() noexcept {
  if (inserted_.empty()) return false;
  const int32_t current = source_->nSavePosition(file_.c_str(), pszKeyItem().c_str());
  const bool inserted = pInsertedEntryOf(current) != nullptr;
  FreeRowPosition(current);
  return inserted;
}

// True for an inserted record with no neighbour noted on the side asked for. index counts from the
// top of the window, not of the list.
bool CListContent::bRowFollowsInsert(int32_t index, bool forward) noexcept {
  if (inserted_.empty() || index < 0 || index >= int32_t(rows_.size())) return false;
  const CInsertedRecord* entry = pInsertedEntryOf(rows_[size_t(index)]->position);
  return entry && (forward ? entry->after : entry->before) == ls::kNoPosition;
}

// Steps between inserted records and their noted neighbours. If X was inserted between A and B,
// forward leads from A to X and from X to B, and backward from B to X and from X to A.
bool CListContent::bStepOverInsert(int32_t index, bool forward) noexcept {
  if (inserted_.empty() || index < 0 || index >= int32_t(rows_.size())) return false;
  const int32_t position = rows_[size_t(index)]->position;
  if (position == ls::kNoPosition) return false;
  if (const CInsertedRecord* entry = pInsertedEntryOf(position)) {
    const int32_t beyond = forward ? entry->after : entry->before;
    return source_->bRestorePosition(beyond, ls::kRestoreQuiet);
  }
  for (const CInsertedRecord& entry : inserted_) {
    const int32_t beside = forward ? entry.before : entry.after;
    if (beside != ls::kNoPosition && source_->bSamePosition(beside, position))
      return source_->bRestorePosition(entry.inserted, ls::kRestoreQuiet);
  }
  return false;
}

void CListContent::DropPendingInsert() noexcept {
  FreeInsertedRecord(pending_);
  pendingRow_ = -1;
}

void CListContent::ClearInsertedRecords(bool dropPending) noexcept {
  if (dropPending) DropPendingInsert();
  for (CInsertedRecord& record : inserted_) FreeInsertedRecord(record);
  inserted_.clear();
}

// The current record was just added to the file at that row.
int32_t CListContent::nInsertRecordAt(int32_t row) noexcept {
  if (!bound_) return 0;
  empty_ = false;
  const int32_t saved = source_->nSavePosition(file_.c_str(), pszKeyItem().c_str());
  if (saved != ls::kNoPosition) {
    if (pendingRow_ != -1) {
      pending_.inserted = saved;
      inserted_.push_back(pending_);
      // The entry in inserted_ now owns the three positions, so pending_ is blanked without
      // freeing them.
      pending_ = CInsertedRecord();
      pendingRow_ = -1;
    } else {
      // The same record added again keeps one entry.
      for (auto entry = inserted_.begin(); entry != inserted_.end(); ++entry)
        if (source_->bSamePosition(entry->inserted, saved)) {
          FreeInsertedRecord(*entry);
          inserted_.erase(entry);
          break;
        }
      // Has to run before the pins shift and the window takes the record: row still names the
      // record that the new one pushes down.
      inserted_.push_back({saved, nDuplicatePosition(nRowPosition(row - 1)), nDuplicatePosition(nRowPosition(row))});
    }
  }
  cachedCount_ = -1;
  if (backgroundRunning_) ++rowsCounted_;
  ShiftPins(1, row - 1);
  const int64_t index = int64_t(row) - firstRow_;
  if (bMemoryMode() || index < 0 || index > int64_t(rows_.size())) return 1;
  std::u16string item;
  CListRow* record = bCurrentItemData(&item) ? pNewCurrentRow(std::move(item)) : nullptr;
  if (!record) return 0;
  const size_t count = rows_.size();
  rows_.insert(rows_.begin() + index, record);
  // The window keeps its size by giving up its last row, which is the new record itself when index
  // equals count. An empty window grows to one row.
  if (count > 0 && rows_.size() > count) {
    rows_.back()->Release();
    rows_.pop_back();
  }
  for (int32_t shown = int32_t(index); shown < int32_t(rows_.size()); ++shown) NotifyRow(shown, 4);
  return 1;
}

bool CListContent::bDeleteRow(int32_t row, bool* refilledAtFront, uint32_t* error) noexcept {
  *refilledAtFront = false;
  if (!bound_) {
    *error = kErrUnbound;
    return false;
  }
  if (!bMemoryMode() && !pGetRow(row)) {
    *error = kErrNoSuchRow;
    return false;
  }
  if (!bGoToRow(row) || !source_->bDeleteRecord(file_.c_str())) {
    *error = source_->nLastError();
    return false;
  }
  if (bMemoryMode()) return true;
  if (currentPin_.row == row) currentPin_.Reset();
  if (lastPositionPin_.row == row) lastPositionPin_.Reset();
  cachedCount_ = -1;
  if (backgroundRunning_ && rowsCounted_ > 0) --rowsCounted_;
  const int32_t index = nCacheIndex(row);
  if (index >= 0) {
    // The gap moves to an empty last row, which the next record fills; when
    // that row lies past the end of the file the window takes the record
    // before it instead.
    RemoveCachedRow(index);
    const int32_t count = int32_t(rows_.size());
    auto closeAtFront = [&] {
      // Reading backwards starts from the first held row, so its position must be restorable. If
      // it is not, or the window already starts at row 0, the last row is dropped instead.
      if (firstRow_ > 0 && bRestoreRowPosition(rows_.front())) {
        InsertEmptyFirstRow();
        --firstRow_;
        bFetchPreviousRow(0);
        *refilledAtFront = true;
      } else {
        DropLastRow();
      }
    };
    // With firstRow_ 91, 10 rows and 100 records left, 91 + 10 is past 100, so row 90 comes in at
    // the front. A window of one row has no row before the gap to read on from.
    if (firstRow_ + int64_t(count) > nGetRowCount() || count < 2) closeAtFront();
    else if (!bRestoreRowPosition(rows_[size_t(count) - 2]) || !bFetchRow(count - 1)) closeAtFront();
  }
  // The deleted record's pin goes before the later ones take its number.
  UnpinRow(row);
  ShiftPins(-1, row);
  // When the deleted row was not in the window, index is negative and the notice goes out for all
  // held rows.
  for (int32_t shown = std::max(index, 0); shown < int32_t(rows_.size()); ++shown) NotifyRow(shown, 4);
  return true;
}
