// The list box's value: the current row's number or its stored item, the
// displayed and stored values, and the value written by the language.
#include "common/values/TypeCodes.h"
#include "controls/lists/listbox/ListBox.h"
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

void CListBox::GetEmptyValue(CTypedValue* value) noexcept {
  if (bValueIsRowNumber()) value->SetInt32(-1);
  else value->SetString(u"");
}

// A bound list reads the stored item of the row's record, its place in
// the file kept; the extra first row gives its own value.
void CListBox::GetStoredValueOfRow(int32_t row, CTypedValue* value, uint32_t) noexcept {
  if (bValueIsRowNumber()) {
    if (fillMode == kFillByProgram && storedValueFlag) GetRowValue(row, value, false, 0);
    else value->SetInt32(row + 1);
    return;
  }
  if (extraFirstRow && row == 0) {
    value->SetString(extraRowValue.c_str());
    return;
  }
  *value = CTypedValue();
  IListSource* source = content_.bBound() ? source_ : nullptr;
  if (!source) return;
  const int32_t place = source->nSavePosition(linkedFile.c_str(), browseItem.c_str());
  const int32_t record = bBrowsing() ? nContentRow(row) : -1;
  const bool positioned = bBrowsing() ? content_.bMakeCurrent(record)
                                      : source->bRestorePosition(nItemPosition(row), 0);
  if (positioned) source->bReadItem(linkedFile.c_str(), storedItem.c_str(), value);
  if (place >= 0) {
    source->bRestorePosition(place, 0);
    source->FreePosition(place);
  }
}

int32_t CListBox::nFindRowOfValue(const CTypedValue& value, bool* outOfRange) noexcept {
  *outOfRange = false;
  if (!bValueIsRowNumber()) {
    CTypedValue copy(value);
    return TextOf(&copy).empty() ? -1 : nFindValue(value, kSearchWhole, 0);
  }
  if (fillMode == kFillByProgram && storedValueFlag) return nFindValue(value, kSearchWhole, 0);
  int32_t number = 0;
  if (value.nGetInt32(&number) != 0) {
    CTypedValue converted(value);
    if (converted.nConvert(kTypeInt32, 0, nullptr) != 0 || converted.nGetInt32(&number) != 0) return -1;
  }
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
  return this;
}

ILanguageObject* CListBox::GetProperty1(CTypedValue* out) noexcept {
  const int32_t row = nGetValidCurrentRow();
  if (row < 0) GetEmptyValue(out);
  else GetStoredValueOfRow(row, out, 0);
  return this;
}

ILanguageObject* CListBox::GetProperty46(CTypedValue* out) noexcept {
  const int32_t row = nGetValidCurrentRow();
  if (row < 0) out->SetString(u"");
  else GetRowValue(row, out, true, 0);
  return this;
}

ILanguageObject* CListBox::GetProperty96(CTypedValue* out) noexcept {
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
