/*
 * Keeps a list's rows in one of two ways: as its own records in rows_, or, while browsing, through
 * content_, which caches part of a bound source. A change to own rows first alters rows_, then
 * renumbers the current row, the selection and the history band, and only then tells the hooks
 * that refresh and repaint. While browsing, firstVisible_ and visibleRows_ describe the view and
 * SyncCache makes the cache follow it. Several entry points send a call made on another thread to
 * the window's thread as a message and return its answer.
 */
#include "controls/lists/listbox/ListBox.h"

#include <algorithm>
#include <new>
#include <string>

#include "controls/appearance/descriptions/TextPairStyleDesc.h"
#include "controls/lists/combo/ComboListOwner.h"
#include "controls/lists/companions/FieldPainter.h"
#include "controls/lists/companions/PaintContext.h"
#include "controls/lists/listbox/ListBoxCompanions.h"
#include "common/errors/CXError.h"
#include "controls/lists/source/FileBrowser.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fields/ControlTypes.h"
#include "controls/objectmodel/fields/FieldCodeContext.h"
#include "platform/Threads.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr char16_t kListClass[] = u"LISTBOX";
constexpr char16_t kComboListClass[] = u"ComboLBox";
// The events a list's code may handle.
constexpr int32_t kEvents[] = {14, 35, 33, 15, 16, 22, 23, 24, 25, -1};

}  // namespace

int32_t CListBox::nCreate(IFieldWindowPart** out) noexcept { return nCreateFieldOfKind<CListBox>(out); }

void InstallListBoxKind() noexcept { SetKindCreator(CListBox::kControlType, CListBox::nCreate); }

CListBox::CListBox() noexcept = default;

CListBox::~CListBox() {
  while (enumeration_.row != -1) EndEnumeration();
  ReleaseHistoryBand();
  FreeAllRows(true, false);
  // The extra row's record is made on demand in pGetRowRecord and is not in rows_, so FreeAllRows
  // does not reach it.
  if (extraRow_) extraRow_->Release();
  if (rowStyleFont_) ReleaseDescriptionFont(*rowStyleFont_);
  // The engine lets go of the list's browse of its file.
  content_.EndBrowse();
  ReleaseDataFileSource();
  DropCompanions();
}

MadeAppearance CListBox::CreateAppearance() noexcept { return pMakeListAppearance(&rowStyles_); }

// Without memory this gives null, which PaintContent checks before it paints.
CFieldPainter* CListBox::pMakeOwnPainter() noexcept { return new (std::nothrow) CListBoxPainter(this); }
CFieldHandler* CListBox::pMakeOwnHandler() noexcept { return new (std::nothrow) CListBoxHandler(this); }

const char16_t* CListBox::pszWindowClassName() noexcept { return owningCombo ? kComboListClass : kListClass; }

uint32_t CListBox::nBackgroundColour() noexcept {
  const uint32_t colour = CCompanionField::nBackgroundColour();
  const bool defaultColour = colour == kColourNone || colour == kColourUnresolved;
  // A list inside a combo that has no colour of its own takes the combo's background; a colour set
  // on the list wins.
  if (!defaultColour || !owningCombo || !owningCombo->pWindow) return colour;
  return owningCombo->pWindow->nBackgroundColour();
}

void CListBox::AdjustStyles(uint32_t* style, uint32_t* exStyle) noexcept {
  CCompanionField::AdjustStyles(style, exStyle);
  *style &= ~kMultiColumn;
  *style |= kNoIntegralHeight | kMultipleSel | kExtendedSel | kDisableNoScroll;
  // The flag was cleared above, so a list that went back to one column loses the style the base
  // may have set.
  if (columnsPerLine > 1) *style |= kMultiColumn;
  if (verticalScrollMode == kBarAlways) *style |= ui::WS_VSCROLL;
  if (horizontalScrollMode == kBarAlways) *style |= ui::WS_HSCROLL;
}

// The window's control id is its handle. The rows the description gives
// come first, so that the value it gives can choose one of them. A list
// box shows its rows at the screen's resolution.
void CListBox::AfterCreate(uint32_t* flags, uint32_t wParam, int32_t lParam) noexcept {
  ui::SetWindowWord(hWnd(), ui::GWL_ID, hWnd());
  if (nGetControlType() == kControlType) SetAppearanceRowHeight(rowHeight96_);
  // Only an empty list is filled, so a window made again does not replace or double the rows the
  // list already has.
  if (!initialRowsText.empty() && fillMode == kFillByProgram && rows_.empty()) FillFromText(initialRowsText);
  CCompanionField::AfterCreate(flags, wParam, lParam);
  nRecomputeVisibleRows();
  OnWindowOpened();
}

// While the field does not take input only a read-only kind that selects
// while read-only may take a row.
bool CListBox::bSelectionPossible() noexcept {
  if (!bCanHaveCurrentRow()) return false;
  if (nState == kActive) return true;
  return nState == kReadOnly && bSelectsWhileReadOnly();
}

bool CListBox::bStartsOnFirstRow() noexcept {
  return nGetRowCount() > 0 && bSelectionPossible() && !bMultipleSelection() && bValueIsRowNumber() &&
         Value.bIsEmpty() && !owningCombo;
}

// A window made again keeps the row the list has.
void CListBox::ApplyDescribedValue() noexcept {
  if (bRecreatingFieldWindow()) return;
  if (!bStartsOnFirstRow()) return CCompanionField::ApplyDescribedValue();
  CTypedValue first;
  first.SetInt32(1);
  SetProperty1(&first);
}

// The steps build on each other: rows are fetched for the new height before the visible ones are
// counted, and a browsing list's cache is brought to that count before the scroll bars are worked
// out.
void CListBox::OnClientSize(int32_t, int32_t height) noexcept {
  FetchRowsForHeight(height);
  nRecomputeVisibleRows();
  bFillAfterResize();
  if (bBrowsing()) SyncCache();
  UpdateScrollBars();
  OnWidthChanged(nFieldWidth());
  FollowBarNeeds();
}

int32_t CListBox::nDefaultProcessing(ui::Hwnd window, uint32_t message, uint32_t wParam, int32_t lParam) noexcept {
  const int32_t answer = CCompanionField::nDefaultProcessing(window, message, wParam, lParam);
  // When drawing is switched on again the list catches up on its layout. The default processing
  // has run by then, so the repaint is not swallowed.
  if (message == ui::WM_SETREDRAW && wParam && window == hWnd()) RefreshAfterChange(kRefreshRowsKnown, -1, true);
  return answer;
}

// Rows.

int32_t CListBox::nGetRowCountWithExtra() noexcept {
  if (!bBrowsing()) return int32_t(rows_.size());
  // Only a browsing list has the extra first row in its count. The sum is made in 64 bits and cut
  // to INT32_MAX.
  const int64_t count = content_.nGetRowCount() + (extraFirstRow ? 1 : 0);
  return int32_t(std::min<int64_t>(count, INT32_MAX));
}

// Takes a row number that leaves out the extra first row, unlike pGetRowRecord. While browsing, a
// number past the content's rows goes to pGetSpecialRowRecord with the extra row counted in again;
// an own row out of range gives null.
CListRow* CListBox::pGetRowRecordAt(int32_t row) noexcept {
  if (bBrowsing()) return row >= 0 && row >= content_.nGetRowCount() ? pGetSpecialRowRecord(row + (extraFirstRow ? 1 : 0)) : content_.pGetRow(row);
  return row >= 0 && row < int32_t(rows_.size()) ? rows_[size_t(row)] : nullptr;
}

CListRow* CListBox::pGetRowRecord(int32_t row) noexcept {
  if (!bBrowsing()) return pGetRowRecordAt(row);
  // A running enumeration's walked record stands for every row the
  // language does not address itself.
  if (enumeration_.record && !explicitRowSet_ && !rowsAsShown_) return enumeration_.record;
  if (row != 0 || !extraFirstRow) {
    // A band row the cache no longer holds keeps its record in the band.
    CListRow* record = pGetRowRecordAt(nContentRow(row));
    return record ? record : pPinnedBandRecord(row);
  }
  if (!extraRow_) extraRow_ = new (std::nothrow) CListRow(&content_, u"", -1);
  // The caption is copied at each call, so a change to extraRowCaption shows without making the
  // record again.
  if (extraRow_) extraRow_->itemData = extraRowCaption;
  return extraRow_;
}

// An own row's text, a bound row's, or the extra first row's caption.
const std::u16string* CListBox::pszGetRowTextAt(int32_t row) noexcept {
  CListRow* record = pGetRowRecord(row);
  // The pointer leads into the record, so it must not be kept across a change or release of the
  // row.
  return record ? &record->itemData : nullptr;
}

const std::u16string* CListBox::pszGetRowText(int32_t row) noexcept { return pszGetRowTextAt(row); }

CListRow* CListBox::pNewOwnRow(const std::u16string& text, int32_t position) noexcept {
  return new (std::nothrow) CListRow(&content_, text, position);
}

uint32_t CListBox::nOwnFlags(int32_t row) const noexcept {
  return !bBrowsing() && row >= 0 && row < int32_t(rows_.size()) ? uint32_t(rows_[size_t(row)]->flags) : 0;
}

int32_t CListBox::nCompareRows(int32_t a, int32_t b) noexcept {
  const std::u16string* first = pszGetRowText(a);
  const std::u16string* second = pszGetRowText(b);
  // A row without a record compares as equal.
  if (!first || !second) return 0;
  return nCompareSortTexts(*first, *second, nSortComparisonOptions(kSearchWhole));
}

bool CListBox::bWindowOnOtherThread() noexcept {
  // A list without a living window works on the calling thread.
  return hWnd() && ui::IsWindow(hWnd()) && ui::WindowThread(hWnd()) != platform::CurrentThreadId();
}

// The text travels as a pointer: the sender waits for the answer.
static uint32_t TextParameter(const std::u16string& text) { return uint32_t(reinterpret_cast<uintptr_t>(&text)); }

int32_t CListBox::nAddRowText(const std::u16string& text, uint32_t flags) noexcept {
  if (bBrowsing()) return -1;
  if (bWindowOnOtherThread()) {
    platform::Sleep(0);
    // kAddInOrder is added so that the window's thread can tell this call from the plain append of
    // nAppendRow, which sends the same message.
    return ui::SendMessage(hWnd(), kMsgAppendRow, TextParameter(text), int32_t(flags | kAddInOrder));
  }
  if (!sorted) return nAppendRow(text, flags);
  // The bisection relies on the rows already being in sort order; an unsorted list appends
  // instead.
  const int32_t position = nBisectText(text, kSearchWhole, 0, true);
  // An owning combo may insert the row itself. When it answers true the row is in place, and
  // inserting here would double it.
  if (auto* owner = dynamic_cast<IComboListOwner*>(owningCombo); owner && owner->bInsertRow(text, position))
    return position;
  return nInsertRowText(text, position);
}

int32_t CListBox::nAppendRow(const std::u16string& text, uint32_t flags) noexcept {
  if (bBrowsing()) return -1;
  if (bWindowOnOtherThread()) {
    platform::Sleep(0);
    return ui::SendMessage(hWnd(), kMsgAppendRow, TextParameter(text), int32_t(flags));
  }
  return nAppendRowData(text, listsource::kNoPosition, -1);
}

int32_t CListBox::nAppendRowData(const std::u16string& text, int32_t position, int32_t element) noexcept {
  CListRow* record = pNewOwnRow(text, position);
  if (!record) return -1;
  record->flags = kRowRefreshMark;
  record->element = element;
  try {
    rows_.push_back(record);
  } catch (...) {
    // The record is not in rows_ yet, so nothing else would release it.
    FreeRowRecord(record, 0);
    return -1;
  }
  const int32_t row = int32_t(rows_.size()) - 1;
  NewRowRecord(row);
  // In a single column a known total just grows by one row, from 180 to 198 with rows of 18
  // pixels; with several columns a new row may not add a line, so the total is measured again
  // later.
  if (totalHeightValid_ && columnsPerLine <= 1) totalHeight_ += rowHeight_;
  else totalHeightValid_ = false;
  OnRowsChanged(kRowsAdded, row);
  RowsChanged(row);
  // Comes last because an override may run program code here, as the image list box does with its
  // row event, and that code must find the row counted and laid out.
  OnRowChanged(row, kRowChangedAdded);
  return row;
}

int32_t CListBox::nReplaceRowText(int32_t row, const std::u16string& text) noexcept {
  if (bWindowOnOtherThread()) {
    platform::Sleep(0);
    return ui::SendMessage(hWnd(), kMsgReplaceRow, uint32_t(row), int32_t(TextParameter(text)));
  }
  if (!pGetRowRecord(row)) return -1;
  SetRowData(row, text);
  return row;
}

void CListBox::SetRowData(int32_t row, const std::u16string& text) noexcept {
  CListRow* record = pGetRowRecord(row);
  if (!record) return;
  record->itemData = text;
  // The extra row is not one of the stored rows, so the rows hook is not told of it.
  if (record != extraRow_) OnRowsChanged(kRowRewritten, row);
  OnRowChanged(row, kRowChangedAll);
}

int32_t CListBox::nInsertRowText(const std::u16string& text, int32_t row) noexcept {
  if (bBrowsing()) return -1;
  // A negative position inserts at the front and one past the end appends.
  row = std::clamp<int32_t>(row, 0, int32_t(rows_.size()));
  CListRow* record = pNewOwnRow(text, -1);
  if (!record) return -1;
  rows_.insert(rows_.begin() + row, record);
  NewRowRecord(row);
  // Numbers at or after the new row move up by one: after an insert at 2, a selection of 1 and 4
  // becomes 1 and 5, and a current row of 2 becomes 3. A current row of -1 stays, since row is
  // never negative here.
  for (int32_t& selected : selection_)
    if (selected >= row) ++selected;
  if (currentRow_ >= row) ++currentRow_;
  ShiftHistoryBand(row, 1);
  totalHeightValid_ = false;
  OnRowsChanged(kRowsInserted, row);
  RowsChanged(row);
  OnRowChanged(row, kRowChangedAdded);
  return row;
}

void CListBox::SetRowText(int32_t row, const std::u16string& text) noexcept {
  if (!bBrowsing()) nReplaceRowText(row, text);
}

void CListBox::DeleteRowFixup(int32_t row) noexcept {
  if (currentRow_ == row) currentRow_ = -1;
  else if (currentRow_ > row) --currentRow_;
  // The deleted row must leave the selection before the others move down. With rows 2 and 3
  // selected, deleting 2 leaves 3, which becomes 2; the other way round both would be erased.
  selection_.erase(std::remove(selection_.begin(), selection_.end(), row), selection_.end());
  allSelected_ = false;
  for (int32_t& selected : selection_)
    if (selected > row) --selected;
  ShiftHistoryBand(row, -1);
}

bool CListBox::bDeleteRow(int32_t row) noexcept {
  if (bWindowOnOtherThread()) {
    platform::Sleep(0);
    return ui::SendMessage(hWnd(), kMsgDeleteRow, uint32_t(reinterpret_cast<uintptr_t>(this)), row) != 0;
  }
  if (bBrowsing()) {
    bool refilled = false;
    uint32_t error = 0;
    // The content model counts without the extra first row, while the fixup below needs the list's
    // own number.
    if (!content_.bDeleteRow(row - (extraFirstRow ? 1 : 0), &refilled, &error)) return false;
    DeleteRowFixup(row);
    if (refilled && firstVisible_ > 0) --firstVisible_;
    RowsChanged();
    return true;
  }
  if (row < 0 || row >= int32_t(rows_.size())) return false;
  DeleteRow(row, 0);
  return true;
}

void CListBox::DeleteRow(int32_t row, uint32_t freeFlags) noexcept {
  if (!bBrowsing()) RemoveRow(row, freeFlags);
}

void CListBox::RemoveRow(int32_t row, uint32_t freeFlags) noexcept {
  // This check also lets DeleteLastItem call with -1 on an empty list.
  if (row < 0 || row >= int32_t(rows_.size())) return;
  FreeRowRecord(rows_[size_t(row)], freeFlags);
  rows_.erase(rows_.begin() + row);
  totalHeightValid_ = false;
  // The fixup runs after the erase and before the hooks, so they see rows, selection and current
  // row that fit together.
  DeleteRowFixup(row);
  OnRowsChanged(kRowsDeleted, row);
  RowsChanged(row);
}

// The record's saved position goes back through the content model.
void CListBox::FreeRowRecord(CListRow* record, uint32_t) noexcept {
  if (record) record->Release();
}

// Frees the own records only. The selection, current row and scroll position still hold old
// numbers afterwards, so DeleteAll calls ClearRowsState next.
void CListBox::FreeAllRows(bool releaseBlock, bool clearContent) noexcept {
  for (size_t n = rows_.size(); n-- > 0;) FreeRowRecord(rows_[n], 0);
  rows_.clear();
  rowsHidden_ = ownRowHeights_ = false;
  if (releaseBlock) rows_.shrink_to_fit();
  if (clearContent) content_.ClearCache();
  totalHeightValid_ = false;
  OnRowsChanged(kRowsEmptied, 0);
}

void CListBox::ClearRowsState() noexcept {
  const int32_t oldCount = nGetRowCount();
  selection_.clear();
  allSelected_ = false;
  if (bBrowsing()) content_.DropPins();
  ReleaseHistoryBand();
  currentRow_ = -1;
  firstVisible_ = visibleRows_ = 0;
  topPixelOffset_ = horizontalOffset_ = widestRow_ = 0;
  UpdateHorizontalScrollPos();
  RefreshAfterChange(kRefreshRowsKnown, oldCount, true);
  InvalidateFromRow(0);
}

void CListBox::DeleteAll() noexcept {
  if (bBrowsing()) return;
  if (bWindowOnOtherThread()) {
    platform::Sleep(0);
    ui::SendMessage(hWnd(), kMsgDeleteAll, uint32_t(reinterpret_cast<uintptr_t>(this)), 0);
    return;
  }
  FreeAllRows(true, false);
  ClearRowsState();
  AfterRowsCleared();
}

void CListBox::FillFromText(const std::u16string& text) noexcept {
  // Old rows go before the text is looked at, so an empty text just empties the list.
  if (!rows_.empty()) DeleteAll();
  if (bBrowsing() || text.empty()) return;
  nAddRowsFromText(text, -1);
}

// Gives a row number its new value after a move. Moving 1 to 3 turns 1 into 3, 2 into 1 and 3 into
// 2; moving 3 to 1 turns 3 into 1, 1 into 2 and 2 into 3. Numbers outside the range and -1 stay.
void CListBox::FollowMove(int32_t& r, int32_t from, int32_t to) noexcept {
  if (r < 0) return;
  if (r == from) r = to;
  else if (from < r && r <= to) --r;
  else if (to <= r && r < from) ++r;
}

void CListBox::MoveRow(int32_t from, int32_t to) noexcept {
  const int32_t count = int32_t(rows_.size());
  if (bBrowsing() || from < 0 || to < 0 || from >= count || to >= count || from == to) return;
  CListRow* moved = rows_[size_t(from)];
  rows_.erase(rows_.begin() + from);
  // The target counts in the finished order: moving B from 1 to 3 in A B C D leaves A C D, and
  // inserting at 3 gives A C D B. The erase has left room, so the insert allocates nothing.
  rows_.insert(rows_.begin() + to, moved);
  for (int32_t& selected : selection_) FollowMove(selected, from, to);
  for (int32_t& entry : historyBand_.rows) FollowMove(entry, from, to);
  for (int32_t* row : {&currentRow_, &pressedRow_, &hotRow_}) FollowMove(*row, from, to);
  // The lower of the two numbers is the first row whose content changed.
  OnRowsChanged(kRowsMoved, std::min(from, to));
  RowsChanged();
}

void CListBox::SwapRows(int32_t a, int32_t b) noexcept {
  const int32_t count = int32_t(rows_.size());
  if (bBrowsing() || a < 0 || b < 0 || a >= count || b >= count || a == b) return;
  std::swap(rows_[size_t(a)], rows_[size_t(b)]);
  SwapCurrentRow(a, b);
  OnRowsChanged(kRowsMoved, std::min(a, b));
  RowsChanged();
}

// Each stored number that names one of the two rows takes the other's, so the current, pressed,
// hot, selected and band rows stay with their records.
void CListBox::SwapCurrentRow(int32_t a, int32_t b) noexcept {
  const auto follow = [a, b](int32_t& row) { row = row == a ? b : row == b ? a : row; };
  for (int32_t* row : {&currentRow_, &pressedRow_, &hotRow_}) follow(*row);
  for (int32_t& selected : selection_) follow(selected);
  for (int32_t& entry : historyBand_.rows) follow(entry);
}

void CListBox::RowsChanged(int32_t fromRow) noexcept {
  RefreshAfterChange(kRefreshRowsKnown, -1, true);
  // Tab stops need both a window and a row to measure, so the first change that finds both does
  // it.
  if (!tabStopsMeasured_ && hWnd() && nGetRowCount() > 0) MeasureTabStops();
  InvalidateFromRow(fromRow);
}

// Binding.

// Keeps the content model's cache on the rows the list shows.
void CListBox::SyncCache() noexcept {
  if (!content_.bBound()) return;
  if (bCacheMatchesView()) return;
  // The view counts the extra first row and the cache does not: with it shown, first visible row 5
  // is content row 4, and row 0 stays at 0.
  const int32_t first = std::max(firstVisible_ - (extraFirstRow ? 1 : 0), 0);
  const int32_t rows = std::max(nRowsToFetch(visibleRows_), 1);
  // With 100 rows, first visible row 95 and 10 rows to fetch, 105 reaches the end and the last 10
  // are loaded. A view that starts at row 0 is loaded from the front even when the list is shorter
  // than the page.
  if (int64_t(firstVisible_) + rows >= nGetRowCount() && firstVisible_ > 0) {
    // The last page is read from the end of the file.
    content_.ReloadFromEnd(rows);
    return;
  }
  content_.SetFirstRow(first);
  content_.bResizeCache(rows, false);
}

void CListBox::SetOwnView(int32_t first, int32_t shown) noexcept {
  firstVisible_ = std::max(first, 0);
  visibleRows_ = std::max(shown, 0);
  if (bBrowsing()) SyncCache();
}

bool CListBox::bMakeItemData(IListSource* source, const std::u16string&, std::u16string* out) noexcept {
  CTypedValue value;
  if (!bGetRowItemValue(&value, source, false)) return false;
  *out = pszValueText(value);
  return true;
}

// The content model's row number becomes the list's own, one higher when the extra first row is
// shown.
void CListBox::RowChanged(int32_t row, uint32_t) noexcept { InvalidateRow(row + (extraFirstRow ? 1 : 0)); }

void CListBox::BackgroundStepped(bool ended) noexcept {
  if (hWnd()) ui::InvalidateRect(hWnd(), nullptr, false);
  // The two flags keep the end of the fill from being told twice or from within its own handling.
  if (ended && fillMode != kFillMemory && !fillDone_ && !inFillDone_) RunFillDone();
}

// The row limit is told as an information message on the list's window.
void CListBox::ShowLimitMessage(int32_t maximum) noexcept {
  limitMessage = maximum;
  // The function is noexcept, so an exception while the message is built must end here or it would
  // end the program.
  try {
    CXError error;
    RaiseControlsError(&error, kErrTooManyRows, FormatRowCount(maximum).c_str());
    ReportError(&error);
  } catch (...) {
  }
}

void CListBox::ReportError(CXError* error) noexcept {
  if (!error || !error->bIsError()) return;
  const uint32_t code = uint32_t(error->nCode);
  // These two codes are shown as information on the field; the others take the base class's way.
  if (code != kErrTooManyRows && code != kErrRecordUnreadable) return CField::ReportError(error);
  try {
    ShowFieldInfo(this, error->pszMessage ? error->pszMessage : u"");
  } catch (...) {
  }
}

const int32_t* CListBox::pElementList0() noexcept { return kEvents; }

void CListBox::ReportSourceError(uint32_t code, const char16_t* message) noexcept {
  CXError error;
  error.nCode = int32_t(code);
  error.nLevel = kErrorLevelError;
  error.AppendMessage(message);
  ReportError(&error);
}

void CListBox::AppendItem(const std::u16string& text, int32_t position) noexcept {
  if (nAppendRowData(text, position, -1) < 0) content_.FreeRowPosition(position);
}

void CListBox::DeleteLastItem() noexcept { RemoveRow(int32_t(rows_.size()) - 1, 0); }

int32_t CListBox::nItemPosition(int32_t row) noexcept {
  return row >= 0 && row < int32_t(rows_.size()) ? rows_[size_t(row)]->position : -1;
}


void CListBox::InvalidateRow(int32_t row) noexcept {
  if (bHistoryBandShown()) historyBand_.InvalidateItem(row);
  // The row just after the counted ones is let through because it may be partly shown: first row
  // 10 with 5 visible covers rows 10 to 15. The band is handled before this check, since it can
  // show a row that is scrolled out of view.
  if (!hWnd() || row < firstVisible_ || row > firstVisible_ + visibleRows_) return;
  const ui::Rect rect = RowPaintRect(row);
  ui::InvalidateRect(hWnd(), &rect, false);
}

void CListBox::PaintContent(ui::Hdc dc) noexcept {
  CPaintContext context;
  context.dc = dc;
  if (CFieldPainter* painter = pPainter()) painter->Paint(context);
}
