// The refill of a bound list from its source, its first fill when the
// window opens, the fill-done event, and the properties naming the source
// and its items.
#include <algorithm>

#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/windows/modal/Waits.h"
#include "platform/ui/Paint.h"

namespace ui = platform::ui;

namespace {
constexpr uint32_t kFillDoneEvent = 35, kSelectionEvent = 33;
constexpr uint32_t kCacheRows = 4000;
constexpr uint32_t kInitialFillFlags = 3;
constexpr int32_t kInitialFillRows = 50;
// The refill after a new source, and the browse item flags of property 49.
constexpr uint32_t kRefillAfterSourceChange = 65, kBrowseItemFromProperty = 144;
}  // namespace

int32_t CListBox::nBoundOperation(uint32_t flags, IListSource* source, int32_t* filled) noexcept {
  if (filled) *filled = 0;
  if (fillMode == kFillByProgram) return 0;
  IListSource* used = source ? source : source_;
  const bool keepPlace = used && !linkedFile.empty() && bKeepsFilePlace();
  const int32_t saved = keepPlace ? used->nSavePosition(linkedFile.c_str(), u"") : listsource::kNoPosition;
  nAddReference();
  // The wait cursor shows while the rows are read again.
  SetHourglass(true);
  const bool ok = bRefill(flags, used, filled);
  SetHourglass(false);
  nReleaseReference();
  if (saved != listsource::kNoPosition) {
    used->bRestorePosition(saved, listsource::kRestoreAfterFilter);
    used->FreePosition(saved);
    used->ClearError();
  }
  return ok ? 1 : 0;
}

bool CListBox::bRefill(uint32_t flags, IListSource* source, int32_t* filled) noexcept {
  // A walk does not outlive the rows and the binding it walks.
  while (enumeration_.row != -1) EndEnumeration();
  const int32_t oldCount = nGetRowCount();
  ClearSelectionMarks();
  SetCurrentRow(-1);
  const bool variable = fillMode == kFillVariable;
  if (fillMode == kFillMemory || variable) {
    FreeAllRows(false, false);
    // The extra first row stands before the source's rows: it is no record.
    if (extraFirstRow) nAppendRowData(extraRowCaption, listsource::kNoPosition, -1);
  }
  firstVisible_ = 0;
  ResetPixelOffsets();
  if (!inFillDone_) fillDone_ = false;
  content_.cacheSizeHint = kCacheRows;
  uint32_t error = 0;
  const bool bound = (source || variable) && content_.BindSource(variable ? nullptr : source, this, linkedFile,
                                                                 browseItem, &error);
  if (!bound) ReportBindError(error);
  if (bound && !variable) {
    content_.SetSearchValue(browseRestrictionOff_ ? CTypedValue() : searchValue);
    // Every record into the own rows (a tree takes its nodes), or the
    // first page into the cache with the rest counted.
    if (fillMode != kFillMemory || bFillsTree()) content_.bStartBackgroundCount();
    else if (!content_.bFillAll(&error) && error == kErrTooManyRows) ShowLimitMessage(nMaximumRows());
  }
  ClearDisplayValueCache();
  if (!hWnd()) return bound;
  RefreshAfterChange((flags & 1) | kRefreshRowsKnown, oldCount, true);
  if (nGetRowCount() > 0 && bSelectionPossible() && !(flags & kRefillNoSelection)) {
    SetCurrentAndSelect(0);
    if (!bIsPressHighlight()) bRunEvent(kSelectionEvent);
    if (!hWnd()) return false;
  }
  ui::InvalidateRect(hWnd(), nullptr, false);
  if (bBrowsing() && !content_.bBackgroundRunning() && !fillDone_ && !inFillDone_) {
    RunFillDone();
    if (filled) *filled = 1;
  }
  return bound;
}

// The fill of a list part whose owner made its window: the first rows at
// once; the background reading goes on, as the rows after them would
// otherwise stay out of reach.
void CListBox::InitialFill(IListSource* source, CField*) noexcept {
  if (!hWnd() || fillMode == kFillByProgram) return;
  content_.ResetContent();
  if (bProgrammedBrowse()) return;
  if (bRefill(kInitialFillFlags, source ? source : pDataFileSource(), nullptr)) LoadRowsUpTo(kInitialFillRows);
}

// Every shown row read again from its source: the list refills without
// selecting its first row and goes back to its first visible row and its
// current row; the data file's place is the program's again afterwards.
bool CListBox::bRereadShownRows() noexcept {
  RedisplayRows();
  return true;
}

void CListBox::RedisplayRows() noexcept {
  if (fillMode == kFillByProgram) return RefreshAllOwnRows();
  const int32_t first = firstVisible_;
  IListSource* source = source_ && !linkedFile.empty() && bKeepsFilePlace() ? source_ : nullptr;
  const int32_t place = source ? source->nSavePosition(linkedFile.c_str(), u"") : listsource::kNoPosition;
  SSelectionState selection;
  SaveSelectionState(currentRow_, &selection);
  nAddReference();
  nBoundOperation(kRefillNoSelection, nullptr, nullptr);
  if (hWnd()) {
    if (first >= nGetRowCount()) LoadRowsUpTo(first);
    nSetFirstVisibleRow(std::min(first, std::max(nGetRowCount() - 1, 0)));
    RestoreSelectionState(selection);
    if (bBrowsing() && !bIsPressHighlight()) bRunEvent(kSelectionEvent);
    if (hWnd()) Invalidate(nullptr, 0);
  }
  if (place != listsource::kNoPosition) {
    source->bRestorePosition(place, listsource::kRestoreKeep);
    source->FreePosition(place);
  }
  nReleaseReference();
}

void CListBox::OnWindowOpened() noexcept {
  if (fillMode == kFillByProgram) return;
  if (fillMode == kFillVariable) nBoundOperation(kRefillOnOpen, nullptr, nullptr);
  else if (!content_.bBound()) nBoundOperation(kRefillOnOpen, pDataFileSource(), nullptr);
  if (!hWnd()) return;
  if ((!content_.bBackgroundRunning() || fillMode == kFillMemory) && !fillDone_) RunFillDone();
  UpdateVerticalScroll();
}

void CListBox::RunFillDone() noexcept {
  fillDone_ = true;
  if (owningCombo) {
    owningCombo->bRunEvent(kFillDoneEvent);
    return;
  }
  nAddReference();
  inFillDone_ = true;
  bRunEvent(kFillDoneEvent);
  inFillDone_ = false;
  nReleaseReference();
}

bool CListBox::bRefillIfSourceChanged() noexcept {
  if (!bBrowsing() || !content_.bSourceChanged()) return false;
  nBoundOperation(1, nullptr, nullptr);
  return true;
}

void CListBox::SetSourceName(const std::u16string& name) noexcept {
  if (storedItem == linkedFile) storedItem = name;
  linkedFile = name;
}

void CListBox::SetBrowseItem(const std::u16string& item, bool descending, uint32_t flags) noexcept {
  if (flags & kBrowseItemInitialToo) initialBrowseItem = item;
  else if (initialBrowseItem.empty()) initialBrowseItem = browseItem;
  const int32_t ascending = descending ? 0 : 1;
  if (item == browseItem && ascending == ascendingBrowse && !(flags & kBrowseItemForce)) return;
  browseItem = item;
  ascendingBrowse = ascending;
  if (hWnd() && source_) nBoundOperation(kRefillOnOpen, nullptr, nullptr);
}

bool CListBox::RefillAfterSourceChange(bool reread) noexcept {
  if (!source_ || !hWnd()) return false;
  std::u16string filter;
  if (reread && content_.bGetFilterText(&filter) && !filter.empty()) browseItem = initialBrowseItem = filter;
  const bool refilled = nBoundOperation(kRefillAfterSourceChange, nullptr, nullptr) != 0;
  if (!refilled) ReportContextError(source_);
  return refilled;
}

ILanguageObject* CListBox::SetProperty48(CTypedValue* value) noexcept {
  SetSourceName(TextOf(value));
  RefillAfterSourceChange(true);
  return this;
}

ILanguageObject* CListBox::GetProperty48(CTypedValue* out) noexcept {
  out->SetString(SourceText().c_str());
  return this;
}

// A leading "-" browses in descending order.
ILanguageObject* CListBox::SetProperty49(CTypedValue* value) noexcept {
  const std::u16string item = TextOf(value);
  const bool descending = !item.empty() && item.front() == u'-';
  SetBrowseItem(descending ? item.substr(1) : item, descending, kBrowseItemFromProperty);
  return this;
}

ILanguageObject* CListBox::GetProperty49(CTypedValue* out) noexcept {
  out->SetString(((ascendingBrowse ? u"" : u"-") + browseItem).c_str());
  return this;
}

ILanguageObject* CListBox::SetProperty50(CTypedValue* value) noexcept {
  displayedItem = TextOf(value);
  if (hWnd() && source_) nBoundOperation(1, nullptr, nullptr);
  return this;
}

ILanguageObject* CListBox::GetProperty50(CTypedValue* out) noexcept {
  out->SetString(displayedItem.c_str());
  return this;
}

ILanguageObject* CListBox::SetProperty51(CTypedValue* value) noexcept {
  storedItem = TextOf(value);
  ClearDisplayValueCache();
  return this;
}

ILanguageObject* CListBox::GetProperty51(CTypedValue* out) noexcept {
  out->SetString(storedItem.c_str());
  return this;
}

ILanguageObject* CListBox::SetProperty62(CTypedValue* value) noexcept {
  searchValue = TextOf(value).empty() ? CTypedValue() : *value;
  if (source_) nBoundOperation(1, nullptr, nullptr);
  return this;
}

ILanguageObject* CListBox::GetProperty62(CTypedValue* out) noexcept {
  CTypedValue copy(searchValue);
  if (TextOf(&copy).empty()) out->SetString(u"");
  else out->Assign(searchValue);
  return this;
}

ILanguageObject* CListBox::SetProperty63(CTypedValue* value) noexcept {
  browseRestrictionOff_ = BoolOf(value) ? 0 : 1;
  return this;
}

ILanguageObject* CListBox::GetProperty63(CTypedValue* out) noexcept {
  out->SetBoolean(browseRestrictionOff_ == 0);
  return this;
}
