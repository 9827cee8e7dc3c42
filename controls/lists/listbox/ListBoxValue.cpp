// The list box's value: the current row's number or its stored item, the
// displayed and stored values, and the value written by the language.
#include "common/values/TypeCodes.h"
#include "common/values/Int32Value.h"
#include "controls/appearance/utilities/ValueReaders.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/lists/source/FileBrowser.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"

namespace {
constexpr uint32_t kStoredValueRead = 0x1;
}  // namespace

void CListBox::GetRowValue(int32_t row, CTypedValue* value, bool display, uint32_t markupFlags) noexcept {
  if (display) {
    std::u16string text;
    GetRowVisibleText(row, text, markupFlags, nullptr);
    value->SetString(text.c_str());
    return;
  }
  if (bBrowsing() && !storedItem.empty() && extraFirstRow && row == 0) return GetStoredValueOfRow(row, value, 0);
  const std::u16string* text = row < 0 ? nullptr : pszGetRowText(row);
  GetMarkupValue(text ? *text : u"", *value, false, markupFlags);
}

// No row: row -1, else the zero of a stored item the data file orders as
// a number, else an empty text.
void CListBox::GetEmptyValue(CTypedValue* value) noexcept {
  if (bValueIsRowNumber()) value->SetInt32(-1);
  else if (bStoredItemIsOrdinal()) value->SetInt32(0);
  else value->SetString(u"");
}

bool CListBox::bStoredItemIsOrdinal() noexcept {
  if (fillMode == kFillVariable || linkedFile.empty() || linkedFile[0] == u':') return false;
  IListSource* source = pDataFileSource();
  return source &&
         CFileBrowser::bIsOrdinalItemType(source->nItemKind(linkedFile.c_str(), storedItem.c_str()));
}

// A bound list reads the stored item of the row's record, its place in
// the file kept; the extra first row gives its own value.
void CListBox::GetStoredValueOfRow(int32_t row, CTypedValue* value, uint32_t flags) noexcept {
  if (bValueIsRowNumber()) {
    if (bValueIsRowText()) GetRowValue(row, value, false, 0);
    else value->SetInt32(row + 1);
    return;
  }
  // A row the language addresses in a browsing list is told by its number,
  // unless the stored item itself is asked for.
  if (explicitRow_ >= 0 && bBrowsing() && !(flags & kStoredValueRead)) {
    value->SetInt32(explicitRow_ + 1);
    return;
  }
  if (extraFirstRow && row == 0) {
    value->SetString(extraRowValue.c_str());
    return;
  }
  *value = CTypedValue();
  if (!bBrowsing()) {
    bGetStoredValueFromRecord(row, value, 0);
    return;
  }
  IListSource* source = content_.bBound() ? source_ : nullptr;
  if (!source) return;
  const int32_t place = source->nSavePosition(linkedFile.c_str(), browseItem.c_str());
  if (content_.bMakeCurrent(nContentRow(row))) content_.GetItemValue(value, storedItem);
  RestoreFilePlace(place);
}

void CListBox::RestoreFilePlace(int32_t place) noexcept {
  if (place < 0 || !source_) return;
  source_->bRestorePosition(place, 0);
  source_->FreePosition(place);
}

// A row of the list's own, read from a record: the stored item of the
// record the row keeps the position of.
bool CListBox::bGetStoredValueFromRecord(int32_t row, CTypedValue* value, uint32_t) noexcept {
  *value = CTypedValue();
  IListSource* source = content_.bBound() ? source_ : nullptr;
  const int32_t position = nItemPosition(row);
  if (!source || position < 0 || storedItem.empty()) return false;
  const int32_t place = source->nSavePosition(linkedFile.c_str(), browseItem.c_str());
  const bool read = source->bRestorePosition(position, 0) &&
                    source->bReadItem(linkedFile.c_str(), storedItem.c_str(), value);
  RestoreFilePlace(place);
  return read;
}

// Compared in their text forms: a value put back from saved state comes as
// a text and names the record as its number did.
bool CListBox::bStoredValueIs(const CTypedValue& stored, const CTypedValue& value) noexcept {
  CTypedValue a(stored), b(value);
  return !stored.bIsEmpty() && TextOf(&a) == TextOf(&b);
}

int32_t CListBox::nFindRowOfStoredValueInRows(const CTypedValue& value) noexcept {
  CTypedValue stored;
  for (int32_t row = 0; row < int32_t(rows_.size()); ++row)
    if (bGetStoredValueFromRecord(row, &stored, 0) && bStoredValueIs(stored, value)) return row;
  return -1;
}

// A browsing list seeks the value on its stored item and takes the row
// found only when its record holds the value itself.
int32_t CListBox::nFindRowOfStoredValue(const CTypedValue& value, uint32_t flags) noexcept {
  if (value.bIsEmpty()) return -1;
  if (extraFirstRow) {
    CTypedValue copy(value);
    if (TextOf(&copy) == extraRowValue) return 0;
  }
  const bool keepPlace = !(flags & kFindKeepsPlace) && source_ && content_.bBound();
  const int32_t place = keepPlace ? source_->nSavePosition(linkedFile.c_str(), u"") : -1;
  int32_t row = -1;
  if (!bBrowsing()) {
    LoadRowsUpTo(-1);
    row = nFindRowOfStoredValueInRows(value);
  } else if (content_.bProgrammedBrowse()) {
    // The program's procedures give the records in the rows' order.
    CTypedValue stored;
    int32_t at = 0;
    for (bool read = content_.bReadFirst(); read && row < 0; read = content_.bReadNext(), ++at)
      if (source_->bReadItem(linkedFile.c_str(), storedItem.c_str(), &stored) && bStoredValueIs(stored, value))
        row = extraFirstRow ? at + 1 : at;
  } else {
    int32_t firstRow = 0;
    const int32_t found = content_.nSeekWrapper(storedItem, value, CListContent::kSeekGenericMode, &firstRow);
    if (found >= 0) row = extraFirstRow ? found + 1 : found;
    CTypedValue stored;
    if (row >= 0) GetStoredValueOfRow(row, &stored, 0);
    if (row >= 0 && !bStoredValueIs(stored, value)) row = -1;
  }
  RestoreFilePlace(place);
  return row;
}

int32_t CListBox::nFindRowOfValue(const CTypedValue& value, bool* outOfRange) noexcept {
  *outOfRange = false;
  if (!bValueIsRowNumber()) return bIsValueEmpty(value) ? -1 : nFindRowOfStoredValue(value, 0);
  if (bValueIsRowText()) return nFindValue(value, kSearchWhole, 0);
  int32_t number = 0;
  if (!bInt32Of(value, &number)) return -1;
  if (number <= 0) return -1;
  if (number - 1 < nGetRowCount()) return number - 1;
  *outOfRange = true;
  return -1;
}

void CListBox::SetValue(const CTypedValue& value) noexcept {
  bool outOfRange = false;
  int32_t row = nFindRowOfValue(value, &outOfRange);
  if (outOfRange) {
    LoadRowsUpTo(-1);
    row = nFindRowOfValue(value, &outOfRange);
  }
  if (row >= 0) LoadRowsUpTo(-1);
  SetCurrentAndSelect(row);
  if (row >= 0) EnsureRowVisible(row);
}

ILanguageObject* CListBox::SetProperty1(CTypedValue* value) noexcept {
  SetValue(*value);
  if (CField* holder = pGetHoldingContainer()) holder->OnTemplateValueSet(this, 0);
  return this;
}

ILanguageObject* CListBox::GetProperty1(CTypedValue* out) noexcept {
  if (bKeepsCachedValue()) {
    *out = cachedStoredValue_;
    return this;
  }
  const int32_t row = nGetValidCurrentRow();
  if (row < 0) GetEmptyValue(out);
  else GetStoredValueOfRow(row, out, 0);
  return this;
}

ILanguageObject* CListBox::GetProperty46(CTypedValue* out) noexcept {
  if (bKeepsCachedValue()) {
    *out = cachedDisplayedValue_;
    return this;
  }
  const int32_t row = nGetValidCurrentRow();
  if (row < 0) out->SetString(u"");
  else GetRowValue(row, out, true, 0);
  return this;
}

ILanguageObject* CListBox::GetProperty96(CTypedValue* out) noexcept {
  if (bKeepsCachedValue()) {
    *out = cachedStoredValue_;
    return this;
  }
  const int32_t row = nGetValidCurrentRow();
  if (row < 0) {
    out->SetString(u"");
  } else if (!bValueIsRowNumber()) {
    GetStoredValueOfRow(row, out, kStoredValueRead);
  } else {
    const int32_t saved = searchOption;
    searchOption = 1;
    GetRowValue(row, out, false, 0);
    searchOption = saved;
  }
  return this;
}
