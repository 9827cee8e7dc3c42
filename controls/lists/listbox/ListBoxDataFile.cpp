// A list box and the data file it shows: the field's database context
// read through the list source of the context, rows filled by program from
// the file's records, the items of the current record, and the list
// following the file's current record.
#include <algorithm>

#include "common/component/DatabaseContextFace.h"
#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/lists/source/ContextItemAccess.h"
#include "controls/lists/source/ContextListSource.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "platform/ui/Paint.h"

namespace ui = platform::ui;

namespace {
// The refill the synchronisation runs.
constexpr uint32_t kRefillPlain = 1;
// The events run around the selection of the current record's row.
constexpr uint32_t kCurrentRecordEvent = 14, kSelectionEvent = 33;
// Item reads: flag 0x1 skips the source; 0x2 asks for the item's
// description (the context gives none: it changes nothing).
constexpr uint32_t kItemWithoutSource = 0x1, kItemWithDescription = 0x2;
// The file's kind (a description property) and the kinds read in record
// order only: the characters '7' and ';'.
constexpr int32_t kFilePropertyKind = 12, kKindWithoutKeyOrder = u'7', kKindWithoutKeyOrder2 = u';';

// "Name[3]" names the item "Name"; the source reads no element index.
std::u16string ItemName(const std::u16string& item) {
  const size_t bracket = item.find(u'[');
  return bracket == std::u16string::npos ? item : item.substr(0, bracket);
}
}  // namespace

// The field's context is the one its window or the application was given
// (the default data source asks both), else the machine's context of the
// project, which the program reads too.
IDatabaseContextFace* CListBox::pFieldDatabaseContext() noexcept {
  if (void* given = pGetDefaultDataSource()) return static_cast<IDatabaseContextFace*>(given);
  return pMachineProjectContext();
}

IListSource* CListBox::pDataFileSource() noexcept {
  if (source_) return source_;
  contextSource_ = CContextListSource::pNew(pFieldDatabaseContext());
  source_ = contextSource_;
  return source_;
}

void CListBox::ReleaseDataFileSource() noexcept {
  if (!contextSource_) return;
  if (source_ == contextSource_) source_ = nullptr;
  contextSource_->Release();
  contextSource_ = nullptr;
}

bool CListBox::bGetItemValue(CTypedValue* value, IListSource* source, const std::u16string& item, uint32_t flags,
                             const std::u16string* file) noexcept {
  const std::u16string name = ItemName(item);
  const std::u16string& from = file ? *file : linkedFile;
  if (!(flags & kItemWithoutSource) && source && source->bReadItem(from.c_str(), name.c_str(), value))
    return true;
  *value = CTypedValue();
  value->SetMarkerBits(kTypeNullBit);
  return false;
}

bool CListBox::bGetRowItemValue(CTypedValue* value, IListSource* source, bool flag) noexcept {
  return bGetItemValue(value, source, displayedItem.empty() ? browseItem : displayedItem,
                       flag ? kItemWithDescription | kItemWithoutSource : kItemWithDescription);
}

// Values of other kinds than text (an integer item) are converted to text.
std::u16string CListBox::pszValueText(const CTypedValue& value) noexcept {
  if (value.bIsNull()) return u"";
  CRefString text;
  if (value.nGetRefString(&text) != 0 || !text.pszGet()) return u"";
  return text.pszGet();
}

bool CListBox::bGetItemText(std::u16string* text, IListSource* source, const std::u16string& item, uint32_t flags,
                            const std::u16string* file) noexcept {
  CTypedValue value;
  if (!bGetItemValue(&value, source, item, flags, file)) return false;
  *text = pszValueText(value);
  return true;
}

bool CListBox::bOpenSourceItems(IListSource* source, const std::u16string& name, bool quiet) noexcept {
  if (!source->bDeclareBrowse(name.c_str(), browseItem.c_str())) {
    if (!quiet) ReportContextError(source);
    return false;
  }
  SetSourceName(name);
  if (displayedItem.empty()) SetDisplayedItemFromDescription(source, name);
  CTypedValue kind;
  int32_t code = 0;
  const bool recordOrderOnly = source->bFileProperty(name.c_str(), kFilePropertyKind, &kind) &&
                               kind.nGetInt32(&code) == 0 &&
                               (code == kKindWithoutKeyOrder || code == kKindWithoutKeyOrder2);
  if (recordOrderOnly || !source->bHasKey(name.c_str(), browseItem.c_str())) browseItem.clear();
  return true;
}

void CListBox::ReportContextError(IListSource* source) noexcept {
  if (!source || source != contextSource_ || bHasPendingError()) return;
  CXError error;
  bTakeContextError(contextSource_->pContext(), &error);
  if (error.bIsError()) SetPendingErrorCopy(&error);
}

void CListBox::SetDisplayedItemFromDescription(IListSource* source, const std::u16string& file) noexcept {
  std::u16string first;
  if (source->bFirstItemName(file.c_str(), &first)) displayedItem = first;
}

bool CListBox::bRecordRowText(IListSource* source, std::u16string* text) noexcept {
  if (!bGetItemText(text, source, displayedItem.empty() ? browseItem : displayedItem, 0)) return false;
  std::u16string stored;
  if (!storedItem.empty() && bGetItemText(&stored, source, storedItem, 0))
    *text += std::u16string{kEscape, u'K'} + stored + std::u16string{kEscape, u'K'};
  return true;
}

IListSource* CListBox::pFillSource(IListSource* given) noexcept {
  IListSource* source = given ? given : pDataFileSource();
  if (!source) SetPendingError(kErrNoDatabaseContext, pszReportName());
  return source;
}

bool CListBox::FillFromSource(const std::u16string& name, int32_t count, uint32_t flags,
                              IListSource* source) noexcept {
  source = pFillSource(source);
  if (!source || !bOpenSourceItems(source, name, flags & kFillQuiet)) return false;
  if (!(flags & kFillKeepRows)) {
    const int32_t offset = horizontalOffset_;
    DeleteAll();
    horizontalOffset_ = offset;
  }
  const int32_t before = nGetRowCount();
  const bool read = bReadRows(source, count);
  RowsChanged(before);
  UpdateScrollBars();
  if (hWnd()) ui::InvalidateRect(hWnd(), nullptr, false);
  return read;
}

// The names given replace the list's; the records are added to its rows.
bool CListBox::FillFromDataFile(const std::u16string& file, const std::u16string& browse,
                                const std::u16string& displayed, const std::u16string& stored) noexcept {
  IListSource* source = pFillSource(nullptr);
  if (!source) return false;
  if (!file.empty()) linkedFile = file;
  if (!browse.empty()) browseItem = browse;
  if (!displayed.empty()) displayedItem = displayed;
  if (!stored.empty()) storedItem = stored;
  return FillFromSource(linkedFile, 0, kFillKeepRows, source);
}

// The row of the file's current record becomes current and selected; the
// list refills when it has no row for it. The file keeps its record.
void CListBox::SyncWithCurrentRecord() noexcept {
  IListSource* source = fillMode == kFillByProgram ? nullptr : pDataFileSource();
  if (!source) return;
  const char16_t* file = linkedFile.c_str();
  const bool out = source->bOutOfRange(file);
  // Saved on the browse key: restoring it also places the key's walk on
  // the record, from where its row is counted.
  const int32_t saved = out ? listsource::kNoPosition : source->nSavePosition(file, browseItem.c_str());
  const auto restore = [&] {
    if (saved != listsource::kNoPosition) source->bRestorePosition(saved, listsource::kRestoreKeep);
  };
  if (!content_.bBound() || nGetRowCount() == 0) {
    nBoundOperation(kRefillPlain, source, nullptr);
    restore();
    if (!content_.bBound()) {
      if (saved != listsource::kNoPosition) source->FreePosition(saved);
      return;
    }
  }
  int32_t row = -1;
  if (fillMode == kFillMemory) {
    LoadRowsUpTo(0);
    row = out ? int32_t(rows_.size()) - 1 : (saved == listsource::kNoPosition ? -1 : content_.nFindRowOfPosition(saved));
  } else if (out) {
    LoadRowsUpTo(0);
    row = nGetRowCount() - 1;
  } else {
    restore();
    bool exact = false;
    const int64_t number = content_.nCurrentRowNumber(0, &exact);
    row = number < 0 ? -1 : int32_t(number) + (extraFirstRow ? 1 : 0);
  }
  restore();
  if (row < 0) {
    nBoundOperation(kRefillPlain, source, nullptr);
    restore();
    row = 0;
  }
  if (row >= nGetRowCount()) LoadRowsUpTo(row);
  if (row < nGetRowCount()) {
    GoToRowLine(row, false);
    SetCurrentAndSelect(row);
  }
  restore();
  if (saved != listsource::kNoPosition) source->FreePosition(saved);
  ClearDisplayValueCache();
  if (hWnd()) ui::InvalidateRect(hWnd(), nullptr, false);
}

// The row of the file's current record, found by its browse item's value
// after a refill, becomes current and selected, and the selection event
// runs. The event before it may close the window.
void CListBox::SelectCurrentRecordRow() noexcept {
  IListSource* source = fillMode == kFillByProgram ? nullptr : pDataFileSource();
  if (!source) return;
  bRunEvent(kCurrentRecordEvent);
  if (!bHasLiveWindow()) return;
  // In record order there is no value to find the row by: the row is
  // counted from the file's place.
  if (browseItem.empty()) {
    SyncWithCurrentRecord();
    if (bHasLiveWindow()) bRunEvent(kSelectionEvent);
    return;
  }
  const char16_t* file = linkedFile.c_str();
  const int32_t firstVisible = firstVisible_, selected = nSelectedRow();
  int32_t kept = -1;
  bool onSelected = false, noRecord = false;
  if (selected >= 0 && source->nRecordState(file) != listsource::kRecordDeleted)
    onSelected = content_.bIsCurrentRecord(selected - (extraFirstRow ? 1 : 0), &noRecord);
  CTypedValue value;
  if (onSelected || !bGetItemValue(&value, source, browseItem, 0)) kept = selected;
  const int32_t saved =
      source->bOutOfRange(file) ? listsource::kNoPosition : source->nSavePosition(file, browseItem.c_str());
  nBoundOperation(kRefillNoSelection, source, nullptr);
  LoadRowsUpTo(firstVisible + 1);
  if (saved != listsource::kNoPosition) {
    source->bRestorePosition(saved, listsource::kRestoreSelected);
    source->FreePosition(saved);
  }
  if (nGetRowCount() == 0) return;
  int32_t target = std::max(kept, 0);
  if (kept < 0) {
    if (content_.bBackgroundRunning()) LoadRowsUpTo(-1);
    CTypedValue text;
    text.SetString(pszValueText(value).c_str());
    target = std::max(nFindValue(text, 0, 0), 0);
  }
  if (content_.bBackgroundRunning()) LoadRowsUpTo(target + pageRows_);
  nSetFirstVisibleRow(firstVisible);
  SetCurrentAndSelect(std::min(target, nGetRowCount() - 1));
  bRunEvent(kSelectionEvent);
  if (bHasLiveWindow() && (content_.bBackgroundRunning() || fillMode == kFillMemory)) RunFillDone();
}

bool CListBox::FetchRowsForHeight(int32_t height) noexcept {
  if (!content_.bBackgroundRunning()) return false;
  LoadRowsUpTo(firstVisible_ + nRowsInHeight(height));
  return content_.bBackgroundRunning();
}

int32_t CListBox::AppendFetchedRows() noexcept {
  const int32_t before = nGetRowCount();
  const int32_t shown = visibleRows_;
  const int32_t state = content_.nBackgroundStep();
  if (!hWnd() || nGetRowCount() == before) return state;
  RefreshAfterChange(kRefreshRowsKnown, before, false);
  if (visibleRows_ > shown) InvalidateFromRow(firstVisible_ + shown);
  return state;
}
