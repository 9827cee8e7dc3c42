// Counting the rows of a bound list, the current row number, and the
// background count and fill on the owner window's timer.
#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "controls/lists/content/ListContent.h"
#include "platform/Clock.h"
#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"

namespace ls = listsource;
namespace ui = platform::ui;

namespace {

// A step under 25 ms makes the next batch larger, one over 50 ms makes it smaller, and one in
// between leaves it alone.
constexpr int64_t kFastStepMs = 25, kSlowStepMs = 50;
constexpr int64_t kGrowthWhenInstant = 10, kMinimumFactor = 2;
constexpr uint32_t kLeftButton = 0x01;

// The content models whose timer runs, by window.
std::vector<std::pair<ui::Hwnd, CListContent*>>& TimedContents() {
  static std::vector<std::pair<ui::Hwnd, CListContent*>> contents;
  return contents;
}

// The timer hands over a window, not a model, so the model is looked up by window. A tick that
// comes while the left button is down or the window is disabled does no work; the timer keeps
// running and a later tick tries again.
void BackgroundTimerProc(ui::Hwnd window, uint32_t, uint32_t, uint32_t) {
  if (ui::AsyncKeyState(kLeftButton) < 0) return;
  if (!ui::IsWindow(window) || !ui::IsWindowEnabled(window)) return;
  for (const auto& [owner, content] : TimedContents())
    if (owner == window) {
      // The step can end the work, and KillTimer then erases this entry from the vector being
      // walked, so the loop must be left at once.
      content->nTimedStep();
      return;
    }
}

}  // namespace

int32_t IListRowSink::nRunBackgroundStep(CListContent& content) noexcept { return content.nBackgroundStep(); }

int32_t CListContent::nTimedStep() noexcept { return sink_ ? sink_->nRunBackgroundStep(*this) : nBackgroundStep(); }

// Counts.

int64_t CListContent::nGetRowCount() noexcept {
  // The owner's fixed count wins, then the background count, then the cached one, and last the
  // source is asked. EndBackground leaves backgroundRunning_ set, so after the work has ended this
  // still answers with rowsCounted_, by then the final number.
  if (!bound_) return 0;
  if (const int32_t fixed = sink_->nFixedRowCount(); fixed != -1) return fixed;
  if (backgroundRunning_) return rowsCounted_;
  if (cachedCount_ >= 0) return cachedCount_;
  int64_t count = 0;
  // A failed count is not cached, so the next call asks the source again.
  if (source_->bCount(&count, file_.c_str(), ls::kCountOption)) cachedCount_ = count;
  return count;
}

// The number of rows that can be read before the current one is its zero-based row number: on the
// fourth row three reads succeed and the result is 3.
int64_t CListContent::nCountBackward() noexcept {
  if (!bound_ || source_->bOutOfRange(file_.c_str())) return -1;
  const int32_t saved = source_->nSavePosition(file_.c_str(), pszKeyItem().c_str());
  int64_t reads = 0;
  while (bReadRowBefore(-1)) ++reads;
  GiveBackPosition(saved);
  approximate_ = false;
  return reads;
}

int64_t CListContent::nCurrentRowNumber(uint32_t flags, bool* exact) noexcept {
  *exact = false;
  if (!bound_) return -1;
  int64_t total = nGetRowCount();
  // While the count runs, nGetRowCount gives just the rows found so far, too few to scale a
  // position by, so the source is asked for the full total.
  if (backgroundRunning_ && !endReached_ && source_->bCount(&total, file_.c_str(), ls::kCountOption))
    cachedCount_ = total;
  if (total <= 0) return -1;
  auto countExactly = [&] {
    *exact = true;
    return nCountBackward();
  };
  // These cases have no total that a per-mille position in the key could be scaled by, so the rows
  // before the current one are read instead.
  if (bHasSearchValue() || source_->bFilterActive(file_.c_str()) || countByIteration_ || filterProcedure_ ||
      total == std::numeric_limits<int32_t>::max() || programmedBrowse_)
    return countExactly();
  int32_t perMille = 0;
  // Without a position, a total of 100 or more gives -1 with *exact false; a smaller one is cheap
  // enough to count.
  if (!source_->bGetPerMillePosition(&perMille, file_.c_str(), pszKeyItem().c_str(), ls::kPerMilleOption))
    return total > kExactBelowRow - 1 ? -1 : countExactly();
  // With a total of 2000, per mille 501 gives g = 500 and row 1999 * 500 / 999 = 1000. A
  // descending list mirrors g to 499, which gives row 998. Dividing by 999 lets g = 999 land on
  // the last row.
  int64_t g = std::clamp<int64_t>(perMille - 1, 0, 999);
  if (!sink_->bAscending()) g = 999 - g;
  const int64_t estimate = std::min((total - 1) * g / 999, total - 1);
  approximate_ = true;
  if (estimate < kExactBelowRow) return countExactly();
  if (g < 999) {
    // The estimated number of rows behind the current one. For 2000 rows and g = 990 it is 18:
    // with 20 cached rows that is below 40, so the code goes on to count exactly, unless the total
    // is still rough.
    const int64_t after = (999 - g) * (total - 1) / 999;
    const bool rough = backgroundRunning_ || sink_->nFixedRowCount() != -1 || countByIteration_;
    if (!(flags & kNeverEstimate) && (after >= 2 * int64_t(rows_.size()) || (rough && !endReached_)))
      return estimate;
  }
  // Near the end: count the records after the current one.
  const int32_t saved = source_->nSavePosition(file_.c_str(), pszKeyItem().c_str());
  int64_t after = 0;
  while (bReadRowAfter(-1)) ++after;
  GiveBackPosition(saved);
  *exact = true;
  approximate_ = false;
  // With 2000 rows and 18 read after the current one, the row is 1981. The lower bound matters
  // when more rows are read than the total promised.
  return std::max<int64_t>(total - 1 - after, 0);
}

void CListContent::UpdateCountStrategy() noexcept {
  if (!bound_) return;
  bool needed = true;
  const bool answered = source_->bCountNeedsIteration(&needed, file_.c_str(), pszKeyItem().c_str());
  // A source that cannot answer is treated as one that needs iteration.
  countByIteration_ = filterProcedure_ || bHasSearchValue() || programmedBrowse_ || !answered || needed;
}

// Asked again on each cache-mode step, so a running count can change between skipping and reading
// when a filter or search value changes.
bool CListContent::bEngineCanCount() noexcept {
  return bound_ && !file_.empty() && !bMemoryMode() && !filterProcedure_ && !programmedBrowse_ &&
         source_->bCanCountDirectly(file_.c_str()) &&
         (!bHasSearchValue() || sink_->bPrefixSearch());
}

// Background work.

void CListContent::StartTimer() noexcept {
  timerWindow_ = sink_ ? sink_->hTimerWindow() : 0;
  if (!timerWindow_) return;
  timerId_ = ui::SetTimer(timerWindow_, kTimerId, kTimerPeriodMs, BackgroundTimerProc);
  if (timerId_) TimedContents().emplace_back(timerWindow_, this);
}

void CListContent::KillTimer() noexcept {
  if (!timerId_) return;
  ui::KillTimer(timerWindow_, kTimerId);
  auto& contents = TimedContents();
  // Removes all equal pairs, so a timer started twice on the same window leaves no entry pointing
  // to this model. timerWindow_ stays set because EndBackground still posts to it.
  contents.erase(std::remove(contents.begin(), contents.end(), std::pair{timerWindow_, this}), contents.end());
  timerId_ = 0;
}

void CListContent::SaveBackgroundCursor() noexcept {
  // Frees the previous position first, so the model holds at most one for the background work.
  FreeBackgroundCursor();
  backgroundCursor_ = source_->nSavePosition(file_.c_str(), pszKeyItem().c_str());
}

void CListContent::FreeBackgroundCursor() noexcept {
  if (backgroundCursor_ != ls::kNoPosition && source_) source_->FreePosition(backgroundCursor_);
  backgroundCursor_ = ls::kNoPosition;
}

// The file must stand on the last row included in `start`, because the saved cursor is the current
// position and counting resumes after it. With the background disabled the count stays at `start`,
// without a timer.
void CListContent::StartBackgroundCount(int64_t start) noexcept {
  backgroundRunning_ = true;
  rowsCounted_ = start;
  batch_ = std::max<int64_t>(start, 1);
  if (!backgroundEnabled) return;
  SaveBackgroundCursor();
  StartTimer();
}

// The owner's window of a source of some kinds is drawn again once the
// background work stops.
void CListContent::StopBackground() noexcept {
  KillTimer();
  const int32_t kind = nGetSourceKind();
  const bool redraws = (kind >= 60 && kind <= 66) || (kind >= 69 && kind <= 78);
  if (redraws && sink_ && sink_->hTimerWindow()) ui::InvalidateRect(sink_->hTimerWindow(), nullptr, false);
}

// The work is over: the count is the rows counted.
void CListContent::EndBackground() noexcept {
  endReached_ = true;
  StopBackground();
  FreeBackgroundCursor();
  // Posted rather than sent, so the owner handles it after the running step has returned and put
  // the file position back.
  if (timerWindow_) ui::PostMessage(timerWindow_, kMsgFillEnded, 0, 0);
}

// From a batch of 100: 0 ms gives 1000, 10 ms gives 500, 20 ms gives 200, 30 ms keeps 100, and 150
// ms gives 33. The batch does not shrink below 1.
void CListContent::AdaptBatch(uint32_t startTick) noexcept {
  const int64_t elapsed = int64_t(platform::TickCount() - startTick);
  if (elapsed < kFastStepMs) {
    if (batch_ < kBatchGrowthLimit)
      batch_ *= elapsed == 0 ? kGrowthWhenInstant : std::max(kMinimumFactor, kSlowStepMs / elapsed);
  } else if (elapsed > kSlowStepMs) {
    batch_ = std::max<int64_t>(batch_ / std::max(kMinimumFactor, elapsed / kSlowStepMs), 1);
  }
}

bool CListContent::bCountBySkipping() noexcept {
  const uint32_t start = platform::TickCount();
  if (!source_->bRestorePosition(backgroundCursor_, ls::kRestoreKeep)) {
    EndBackground();
    return false;
  }
  int64_t moved = sink_->bAscending() ? batch_ : -batch_;
  // The call replaces `moved` with the distance really covered. A batch of 400 that comes back as
  // 150 adds 150 rows and means the end was reached.
  source_->bSkipCounted(file_.c_str(), pszKeyItem().c_str(), &moved, 0);
  moved = moved < 0 ? -moved : moved;
  rowsCounted_ += moved;
  if (moved != batch_) {
    EndBackground();
    return false;
  }
  SaveBackgroundCursor();
  AdaptBatch(start);
  return true;
}

bool CListContent::bCountByReading() noexcept {
  const uint32_t start = platform::TickCount();
  bool offered = false;
  if (source_->bProgressiveCount(&offered, file_.c_str()) && offered) {
    bool running = false;
    // The source's own progress replaces rowsCounted_ instead of adding to it; no record is read
    // here in that case.
    source_->GetCountProgress(&rowsCounted_, &running, file_.c_str());
    if (!running) EndBackground();
    return running;
  }
  if (!source_->bRestorePosition(backgroundCursor_, ls::kRestoreKeep)) {
    EndBackground();
    return false;
  }
  for (int64_t read = 0; read < batch_; ++read) {
    if (!bReadRowAfter(-1)) {
      EndBackground();
      return false;
    }
    ++rowsCounted_;
  }
  SaveBackgroundCursor();
  AdaptBatch(start);
  return true;
}

// Relies on nStepKeepingPlace having put the file on the background cursor; unlike the two
// counting steps it does not restore it itself.
bool CListContent::bFillBatch() noexcept {
  const uint32_t start = platform::TickCount();
  const int64_t maximum = nMaximumRows();
  for (int64_t read = 0; read < batch_; ++read) {
    std::u16string item;
    if (!bReadRowAfter(-1) || !bCurrentItemData(&item)) {
      EndBackground();
      return false;
    }
    sink_->AppendItem(item, source_->nSavePosition(file_.c_str(), pszKeyItem().c_str()));
    // The row over the limit is appended and then taken back, so a file with exactly the maximum
    // fills without a message. The work ends before the message shows, which keeps the timer from
    // ticking behind it.
    if (++rowsCounted_ > maximum) {
      sink_->DeleteLastItem();
      rowsCounted_ = maximum;
      EndBackground();
      sink_->ShowLimitMessage(int32_t(maximum));
      return false;
    }
  }
  SaveBackgroundCursor();
  AdaptBatch(start);
  return true;
}

int32_t CListContent::nBackgroundStep() noexcept {
  if (!timerId_) return 0;
  const int32_t step = nStepKeepingPlace();
  // A nested step did nothing, so the owner is not told of progress.
  if (step < 0) return 0;
  sink_->BackgroundStepped(!step);
  return step;
}

// One step of the background work. The user's place in the file stays
// where it was: the steps move the file's current record, whichever way
// they count. A step asked for while one runs (from the code the step
// runs) does nothing and answers -1; else 1 when the work goes on.
int32_t CListContent::nStepKeepingPlace() noexcept {
  if (stepping_) return -1;
  stepping_ = true;
  const int32_t place = source_->nSavePosition(file_.c_str(), pszKeyItem().c_str());
  bool goesOn = false;
  if (bMemoryMode()) {
    if (source_->bRestorePosition(backgroundCursor_, ls::kRestoreKeep))
      goesOn = treeFill_.running ? bFillTreeBatch() : bFillBatch();
    else EndBackground();
  } else if (bEngineCanCount()) {
    goesOn = bCountBySkipping();
  } else if (backgroundCursor_ != ls::kNoPosition) {
    goesOn = bCountByReading();
  }
  GiveBackPosition(place);
  stepping_ = false;
  return goesOn ? 1 : 0;
}

// The count goes on from the found row by one page at once.
void CListContent::CountOnFromFoundRow(int64_t row) noexcept {
  if (stepping_) return;
  // `row` is zero-based and the file must stand on it. For row 5000 and a page of 20, the count
  // goes from 5001 to 5021 when enough rows follow.
  rowsCounted_ = row + 1;
  SaveBackgroundCursor();
  const int64_t batch = batch_;
  batch_ = std::max(sink_->nFirstPageRows(), 1);
  const int32_t step = nStepKeepingPlace();
  // Puts the regular batch back, dropping whatever AdaptBatch made of the page-sized one.
  batch_ = batch;
  // A source's progressive count may report fewer rows than the one already found, which must stay
  // inside the count.
  rowsCounted_ = std::max(rowsCounted_, row + 1);
  sink_->BackgroundStepped(step == 0);
}

bool CListContent::bStartBackgroundCount() noexcept {
  if (!bound_) return false;
  if (bMemoryMode() && sink_->bFillsTree()) return bTreeFill(0, nullptr);
  backgroundRunning_ = true;
  // Set before the first read, so a count asked for during it answers 1 and not an older number.
  rowsCounted_ = 1;
  if (!bReadFirstRowIntoCache()) {
    rowsCounted_ = 0;
    EndBackground();
    return true;
  }
  const int32_t page = std::max(sink_->nFirstPageRows(), 1);
  int32_t read = 1;
  while (read < page && bFetchRow(read)) ++read;
  if (read < page) {
    // The failed fetch left an empty row behind.
    if (int32_t(rows_.size()) > read) TruncateCache(read);
    rowsCounted_ = read;
    EndBackground();
    return true;
  }
  int64_t extra = 0;
  bool more = true;
  if (bEngineCanCount()) {
    // One more record is tried to learn whether the page was the whole file. With a page of 20, a
    // step of 0 ends the count at 20; otherwise it starts at 21, with the file on that record.
    int64_t step = sink_->bAscending() ? 1 : -1;
    source_->bSkipCounted(file_.c_str(), pszKeyItem().c_str(), &step, ls::kCountOption);
    more = step != 0 && !source_->bOutOfRange(file_.c_str());
    extra = more ? 1 : 0;
  }
  if (!more) {
    rowsCounted_ = read;
    EndBackground();
    return true;
  }
  StartBackgroundCount(read + extra);
  // Must follow StartBackgroundCount, which sets the batch from its start value.
  batch_ = page;
  return true;
}

bool CListContent::bFillAll(uint32_t* error) noexcept {
  constexpr uint32_t kErrTooManyRows = 10164;
  if (!bound_) return false;
  const bool resort = bFilterReordersRows();
  if (!bReadFirstRowIntoCache()) {
    // No timer has run for this fill, so the window is fetched here to let the owner still get the
    // end message.
    if (timerWindow_ = sink_->hTimerWindow(); timerWindow_) ui::PostMessage(timerWindow_, kMsgFillEnded, 0, 0);
    return true;
  }
  std::vector<CTypedValue> keys;
  if (resort) AppendBrowseKeyValue(&keys);
  // A re-sort needs every row: there is no background fill then.
  const int32_t maximum = int32_t(nMaximumRows());
  const int32_t limit = resort ? maximum : std::min(maximum, std::max(sink_->nFirstPageRows(), 1));
  int32_t read = 1;
  // Reads one row past the limit: a limit of 20 stores rows 0 to 20, and the 21st proves that the
  // file goes on. `keys` gains one entry per stored row, in reading order, as the sort needs.
  for (; read <= limit && bFetchRow(read); ++read)
    if (resort) AppendBrowseKeyValue(&keys);
  if (resort) sink_->SortItemsByKeys(keys);
  if (read <= limit) {
    rowsCounted_ = read;
    // No work is left, but the flag makes nGetRowCount answer with rowsCounted_.
    backgroundRunning_ = true;
    EndBackground();
    return true;
  }
  if (limit == maximum) {
    sink_->DeleteLastItem();
    rowsCounted_ = maximum;
    if (error) *error = kErrTooManyRows;
    return false;
  }
  // The extra row is already in the list, so it is part of the starting count.
  StartBackgroundCount(limit + 1);
  return true;
}
