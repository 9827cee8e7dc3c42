/*
 * Walks the rows of a control and reads typed values from the row it stands on, with every
 * property read or write going through the bound gate unless a subclass answers first. bOpen must
 * succeed before bFirst, because it fetches the list interface and fills the counts that bound the
 * walk; bNext and bPrevious then move the control and row_ together. An optional header row comes
 * before the data rows and optional extra rows after them, tracked by onHeader_ and inExtraRows_,
 * which decide the object a read uses. In selection mode the control is not moved and the
 * collected row numbers are stepped through instead.
 */
#include "common/rowsource/ControlRowSource.h"

#include <cstring>
#include <string>

#include "common/component/ObjGate.h"
#include "common/datetime/DateText.h"
#include "common/errors/CXError.h"
#include "common/rowsource/ListContent.h"
#include "common/text/TextCompare.h"
#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"

namespace {

// The mask a date column is read through, and what its text holds where.
const char16_t kDateReadMask[] = u"JJ/MM/AAAA HH:mm:SS";
// Ten characters of date, a space and eight of time; a shorter text is taken as a date alone.
constexpr uint32_t kDateTimeTextMinLength = 19;

// Column kinds that give their displayed text, and the duration kind.
constexpr int32_t kKindShownText1 = 10001;
constexpr int32_t kKindShownText2 = 10002;
constexpr int32_t kKindShownText3 = 20001;
// These two kinds give their displayed text too, unless the caller passes kRowValueRawKinds.
constexpr int32_t kKindCodedValue1 = 20002;
constexpr int32_t kKindCodedValue2 = 20003;
constexpr int32_t kKindDuration = 20006;
constexpr int32_t kDateKindDateTime = 2;
// The one kind whose first column falls back to a title on the extra rows.
constexpr int32_t kListKind = 9;

// Kinds for which KeepRows counts rows. For another kind, such as 7 or 27, nRowCount stays 0 and
// GetRowObject answers 0, although the walk with bFirst and bNext does not depend on this test.
bool bKeepsRows(int32_t kind) noexcept {
  return kind == 9 || kind == 19 || kind == 30 || kind == 35 || kind == 102;
}

bool bIsAnsiText(const CTypedValue& value) noexcept {
  uint8_t type = value.nLowType();
  return type == kTypeAnsiString || type == kTypeOwnAnsiText;
}

bool bIsText(const CTypedValue& value) noexcept {
  uint8_t type = value.nLowType();
  return bIsAnsiText(value) || type == kTypeString || type == kTypeOwnWideText;
}

// The value's text as wide text (converted in place when needed).
const char16_t* WideText(CTypedValue& value) noexcept {
  // After success the value itself has type kTypeString, which bGetValue relies on when it calls
  // this only to normalise a title. Null signals a failed conversion or read.
  if (value.nLowType() != kTypeString && IsFailure(value.nConvert(kTypeString, 0, nullptr))) return nullptr;
  const char16_t* text = nullptr;
  return IsFailure(value.nGetTextW(&text)) ? nullptr : text;
}

// A date-time from the text of a date column ("DD/MM/YYYY HH:mm:SS"), built
// from 1 January 1900 with the checked setters.
bool bParseShownDateTime(const char16_t* text, SDateTime* result) noexcept {
  *result = {{1, 1, 1900}, 0};
  int32_t day = nSubstringToInt(text, 0, 2, false);
  int32_t month = nSubstringToInt(text, 3, 2, false);
  int32_t year = nSubstringToInt(text, 6, 4, false);
  // The year goes in before month and day so that a day such as 29 February is set against the
  // right year.
  if (!bSetDateYear(result, year)) return false;
  if (month == 0) {
    // A month of 0 is accepted only together with day 0: "00/00/2020" gives 1 January 2020 from
    // the starting value, while "05/00/2020" is refused.
    if (day != 0) return false;
  } else if (!bSetDateMonth(result, month) || !bSetDateDay(result, day)) {
    return false;
  }
  // A text such as "31/12/2024" has 10 characters, so the time keeps its starting value of 0 and
  // the offsets from 11 on are not read.
  if (std::char_traits<char16_t>::length(text) < kDateTimeTextMinLength) return true;
  return bSetTimeHour(result, nSubstringToInt(text, 11, 2, false)) &&
         bSetTimeMinute(result, nSubstringToInt(text, 14, 2, false)) &&
         bSetTimeSecond(result, nSubstringToInt(text, 17, 2, false));
}

template <class T>
void SetRawValue(CTypedValue* value, uint16_t type, const T& data) noexcept {
  // The buffer is zeroed because T may be smaller than the raw data area. T must be plain data
  // that fits kTypedValueDataSize, since it is copied byte by byte.
  uint8_t raw[kTypedValueDataSize] = {};
  std::memcpy(raw, &data, sizeof data);
  value->AttachRaw(type, raw);
}

}  // namespace

CControlRowSource::CControlRowSource(IControlObject* control) noexcept
    : control_(control), kind_(control ? control->nKind() : 0) {
  // This reference also keeps list_ usable, as the list interface lives only as long as its
  // control; list_ itself is never released.
  if (control_) control_->AddRef();
}

CControlRowSource::~CControlRowSource() {
  if (control_) control_->Release();
}

// The base class answers nothing, so each property goes to the gate until a subclass overrides
// this.
bool CControlRowSource::bOwnProperty(IControlObject*, uint32_t, CTypedValue*, CXError*) noexcept { return false; }

bool CControlRowSource::bReadProperty(IControlObject* object, uint32_t property, CTypedValue* value,
                                      CXError* error) noexcept {
  if (!object) return false;
  // The subclass hook comes first; when it answers true the gate is not asked at all.
  if (bOwnProperty(object, property, value, error)) return true;
  IObjGate* gate = BoundObjGate();
  return gate && gate->bGetProperty(object->pLanguageObject(), property, value, error);
}

bool CControlRowSource::bReadInt(IControlObject* object, uint32_t property, int32_t* result,
                                 CXError* error) noexcept {
  CTypedValue value;
  // Fails both when the property cannot be read and when its value does not convert to an integer.
  // Callers with a default assign it again after a failure instead of trusting the result.
  return bReadProperty(object, property, &value, error) && !IsFailure(value.nGetInt32(result));
}

bool CControlRowSource::bWriteProperty(IControlObject* object, uint32_t property, const CTypedValue& value,
                                       CXError* error) noexcept {
  IObjGate* gate = BoundObjGate();
  // The gate takes a non-const value, so it works on a copy and the caller's value stays as it
  // was.
  CTypedValue written(value);
  return gate && gate->bSetProperty(object->pLanguageObject(), property, &written, error);
}

bool CControlRowSource::bOpen(IComponentManager* manager, CXError* error) noexcept {
  if (!control_ || !bInitObjGate(manager, error)) return false;
  gateBound_ = true;
  list_ = control_->pListContent();
  if (!list_) return false;
  // Both steps grow vectors and may throw, while bOpen is noexcept; a failed allocation therefore
  // ends as false.
  try {
    CountRows(error);
    KeepRows(error);
    return true;
  } catch (...) {
    return false;
  }
}

void CControlRowSource::CountRows(CXError* error) {
  int32_t header = header_ ? 1 : 0;
  if (selection_) {
    // Selected rows are collected up front, so later changes to the selection do not affect the
    // walk. dataRows_ is not updated in this mode.
    selected_.clear();
    for (int32_t rank = 0;; ++rank) {
      int32_t row = list_->nSelectedRow(rank);
      if (row == -1) break;
      selected_.push_back(row);
    }
    toWalk_ = static_cast<int32_t>(selected_.size()) + header;
    return;
  }
  if (list_->nMustCountByWalking() != 1) {
    if (!bReadInt(control_, kPropRowCount, &dataRows_, error)) dataRows_ = 0;
    // Without data rows, or when the count cannot be read, the extra rows are switched off for the
    // walk as well, since bNext tests the same flag.
    if (dataRows_ == 0) extraRows_ = false;
  } else {
    dataRows_ = 0;
    if (list_->nMove(kMoveFirst)) {
      do ++dataRows_;
      while (list_->nMove(kMoveNext));
    }
    // Counting moved the control through its rows, so the walk is ended here; bFirst starts a new
    // one.
    list_->nMove(kMoveEndOfWalk);
  }
  // For example, 12 data rows, a header and 2 extra rows give 15, and bNext refuses to go past
  // row_ 14.
  toWalk_ = dataRows_ + header + (extraRows_ ? list_->nExtraRowCount() : 0);
}

void CControlRowSource::KeepRows(CXError* error) {
  kept_.clear();
  if (!bKeepsRows(kind_)) {
    keptCount_ = 0;
  } else if (bIsLooper()) {
    // Loopers use their own row count and skip both the visibility test and the display order;
    // kept_ stays empty, so an index is its own row number.
    keptCount_ = list_->nLooperRowCount();
  } else if (!allRows_ || displayOrder_) {
    int32_t rows = list_->nRowCount();
    for (int32_t position = 0; position < rows; ++position) {
      // kept_ holds row numbers in the order they are met. If positions 0, 1, 2 show rows 2, 0, 1
      // and all are kept, kept_ is {2, 0, 1} and GetRowObject(0) answers 2.
      int32_t row = displayOrder_ ? list_->nRowAtDisplayPosition(position) : position;
      if (allRows_ || bRowVisible(row, error)) kept_.push_back(row);
    }
    keptCount_ = static_cast<int32_t>(kept_.size());
  } else {
    // All rows in natural order need no list: kept_ stays empty and GetRowObject returns the
    // index.
    keptCount_ = list_->nRowCount();
  }
}

// A row is visible unless its visibility property (read on the row's object
// in the first column) answers 0; a row without the property is visible.
bool CControlRowSource::bRowVisible(int32_t row, CXError* error) noexcept {
  IControlObject* column = list_->pColumn(0);
  IControlObject* cell = column ? column->pRowObject(row) : nullptr;
  int32_t visible = 1;
  // A failed read counts as visible, so the default is put back in case the read changed it.
  if (cell && !bReadInt(cell, kPropRowVisible, &visible, error)) visible = 1;
  if (cell) cell->Release();
  if (column) column->Release();
  return visible != 0;
}

bool CControlRowSource::bFirst(CXError*) noexcept {
  if (!list_) return false;
  if (selection_) {
    // An empty selection fails even when a header is requested.
    if (selected_.empty()) return false;
    selectedRank_ = 0;
    selectedRow_ = selected_[0];
  } else {
    if (!list_->nMove(kMoveFirst)) return false;
    // With skip_ 2 the control ends on its row 2. A control with too few rows to skip makes bFirst
    // fail before any walk state is changed.
    for (int32_t i = 0; i < skip_; ++i)
      if (!list_->nMove(kMoveNext)) return false;
  }
  open_ = true;
  row_ = 0;
  onHeader_ = header_;
  inExtraRows_ = false;
  return true;
}

bool CControlRowSource::bNext() noexcept {
  if (!open_) return false;
  if (onHeader_) {
    // The header row stands before the first data row, where the control
    // already is.
    onHeader_ = false;
    ++row_;
    return true;
  }
  if (selection_) {
    // The rank bounds this mode rather than toWalk_, and the control is left where it is.
    if (selectedRank_ + 1 >= static_cast<int32_t>(selected_.size())) return false;
    selectedRow_ = selected_[++selectedRank_];
    ++row_;
    return true;
  }
  if (row_ + 1 >= toWalk_) return false;
  ++row_;
  // Once the extra rows have begun, kMoveNext is not tried again. The first failed move past the
  // data rows is what switches to them.
  if (!inExtraRows_ && list_->nMove(kMoveNext)) return true;
  if (!extraRows_) return false;
  inExtraRows_ = true;
  return list_->nMove(kMoveNextExtraRow) != 0;
}

bool CControlRowSource::bPrevious(CXError*) noexcept {
  if (!open_ || row_ <= 0) return false;
  // Going back to the header needs no move, because the control stays on the first data row while
  // the header is current. This comes before the selection branch, so it holds in both modes.
  if (header_ && row_ == 1) {
    onHeader_ = true;
    row_ = 0;
    return true;
  }
  if (selection_) {
    if (selectedRank_ <= 0) return false;
    selectedRow_ = selected_[--selectedRank_];
    --row_;
    return true;
  }
  if (!list_->nMove(kMovePrevious)) return false;
  --row_;
  return true;
}

void CControlRowSource::Close() noexcept {
  // A selection walk never moved the control, so there is no walk to end on it.
  if (open_ && list_ && !selection_) list_->nMove(kMoveEndOfWalk);
  open_ = false;
}

void CControlRowSource::GoToRow(int32_t row, bool select) noexcept {
  row_ = row;
  if (list_) list_->SetCurrentRow(select ? row : -1);
}

void CControlRowSource::SelectCurrentRow() noexcept {
  if (list_) list_->SetCurrentRow(nControlRow());
}

int32_t CControlRowSource::nControlRow() const noexcept {
  // Takes the header out of row_ and adds the skipped rows: with a header and skip_ 2, the first
  // data row has row_ 1 and gives 1 - 1 + 2 = 2.
  return selection_ ? selectedRow_ : row_ - (header_ ? 1 : 0) + skip_;
}

int32_t CControlRowSource::nCurrentRow() const noexcept {
  if (!open_) return 0;
  return selection_ ? selectedRank_ : row_;
}

int32_t CControlRowSource::GetRowObject(int32_t index) const noexcept {
  // 0 is also a valid row number, so callers should check the index against nRowCount() to tell
  // the two apart.
  if (index < 0 || index >= keptCount_) return 0;
  return kept_.empty() ? index : kept_[index];
}

IControlObject* CControlRowSource::GetLooperRowObject(int32_t index) const noexcept {
  if (!bIsLooper() || !list_ || index < 0 || index >= keptCount_) return nullptr;
  return list_->pLooperRowObject(index);
}

IControlObject* CControlRowSource::GetColumn(int32_t index) const noexcept {
  return list_ ? list_->pColumn(index) : nullptr;
}

IControlObject* CControlRowSource::GetCell(IControlObject* column, CXError*) const noexcept {
  if (!column || !list_) return nullptr;
  // The header has no row object, so the column stands in for it, with a reference added to let
  // callers release the result in every case.
  if (onHeader_) {
    column->AddRef();
    return column;
  }
  if (inExtraRows_) return column->pRowObject(list_->nSpecialRowCode());
  return column->pRowObject(nControlRow());
}

IControlObject* CControlRowSource::pValueCell(IControlObject* column) const noexcept {
  if (inExtraRows_) return column->pRowObject(list_->nSpecialRowCode());
  if (selection_) return column->pRowObject(selectedRow_);
  // In an ordinary walk the control already stands on the current row, so the column itself gives
  // that row's value. GetCell instead asks for the row's own object by number.
  column->AddRef();
  return column;
}

bool CControlRowSource::bGetValueByName(const char16_t* columnName, CTypedValue* value, CXError* error,
                                        uint32_t flags) noexcept {
  if (!list_ || !columnName) return false;
  int32_t index = list_->nColumnIndex(columnName);
  IControlObject* column = index < 0 ? nullptr : list_->pColumn(index);
  if (!column) return false;
  bool read = bGetValue(column, index, value, error, flags);
  column->Release();
  return read;
}

bool CControlRowSource::bReadThroughColumn(const char16_t* columnName, uint32_t property, CTypedValue* value,
                                           CXError* error) noexcept {
  if (!list_ || !columnName) return false;
  if (bIsLooper()) return bReadLooperAttribute(columnName, property, value, error);
  int32_t index = list_->nColumnIndex(columnName);
  IControlObject* column = index < 0 ? nullptr : list_->pColumn(index);
  if (!column) return false;
  bool read = bGetColumnProperty(column, property, value, error);
  column->Release();
  return read;
}

bool CControlRowSource::bGetColumnProperty(IControlObject* column, uint32_t property, CTypedValue* value,
                                           CXError* error, int32_t columnIndex) noexcept {
  if (!column || !list_ || !value) return false;
  // A looper column is looked up again by name, since the attribute carrying the wanted property
  // may be another one. With the default index of -1 the given column is read directly.
  if (bIsLooper() && columnIndex >= 0) {
    const char16_t* name = pszColumnName(columnIndex);
    return name && bReadLooperAttribute(name, property, value, error);
  }
  // The added reference on the header matches the one pValueCell gives, so the release below
  // balances in both cases.
  IControlObject* cell = onHeader_ ? (column->AddRef(), column) : pValueCell(column);
  bool read = bReadProperty(cell, property, value, error);
  if (cell) cell->Release();
  return read;
}

bool CControlRowSource::bGetValue(IControlObject* column, int32_t columnIndex, CTypedValue* value, CXError* error,
                                  uint32_t flags) noexcept {
  if (!column || !list_ || !value) return false;
  // A looper's header text is its attribute name; other kinds, or a call without a column index,
  // use the column title.
  if (onHeader_ && bIsLooper() && columnIndex >= 0) {
    const char16_t* name = pszColumnName(columnIndex);
    if (!name) return false;
    value->SetString(name);
    return true;
  }
  if (onHeader_) return list_->bColumnTitle(column, 0, value) && WideText(*value);
  IControlObject* cell = pValueCell(column);
  bool read = cell && bReadCellValue(cell, value, error, flags);
  if (cell) cell->Release();
  // Extra rows of a list may have no value in the first column, so a failed or empty read gives
  // the row's title there. Calls through bGetValueDefault pass index -1 and do not get this
  // fallback.
  if (inExtraRows_ && kind_ == kListKind && columnIndex == 0 && (!read || value->bIsEmpty()))
    return bReadExtraRowTitle(column, value);
  return read;
}

const char16_t* CControlRowSource::pszColumnName(int32_t columnIndex) const noexcept {
  const char16_t* name = nullptr;
  uint32_t kind = 0;
  return list_->bColumnNameAndKind(columnIndex, &name, &kind) ? name : nullptr;
}

int32_t CControlRowSource::nFindLooperAttribute(const char16_t* name, uint32_t property) const noexcept {
  int32_t length = static_cast<int32_t>(std::char_traits<char16_t>::length(name));
  for (int32_t index = 0, count = list_->nColumnCount(); index < count; ++index) {
    const char16_t* attribute = nullptr;
    uint32_t kind = 0;
    // Several attributes can share a name and differ in the property they carry, so both must
    // match.
    if (!list_->bColumnNameAndKind(index, &attribute, &kind) || kind != property || !attribute) continue;
    int32_t attributeLength = static_cast<int32_t>(std::char_traits<char16_t>::length(attribute));
    if (nCompareWideFlags(attribute, attributeLength, name, length, kCmpIgnoreCase | kCmpIgnoreAccents) == 0)
      return index;
  }
  return -1;
}

// A looper's column is the attribute of that name carrying the property; a
// displayed text the looper does not carry is read from the value attribute.
bool CControlRowSource::bReadLooperAttribute(const char16_t* name, uint32_t property, CTypedValue* value,
                                             CXError* error) noexcept {
  int32_t index = nFindLooperAttribute(name, property);
  // The assignment inside the call also changes the property read further down: after this
  // fallback kPropValue is requested, not the displayed text.
  if (index < 0 && property == kPropDisplayedText) index = nFindLooperAttribute(name, property = kPropValue);
  IControlObject* attribute = index < 0 ? nullptr : list_->pColumn(index);
  if (!attribute) return false;
  IControlObject* cell = onHeader_ ? (attribute->AddRef(), attribute) : attribute->pRowObject(nControlRow());
  bool read = bReadProperty(cell, property, value, error);
  if (cell) cell->Release();
  attribute->Release();
  return read;
}

// The text of an extra row of a list in its first column: the column's title
// for the special row the control stands on.
bool CControlRowSource::bReadExtraRowTitle(IControlObject* column, CTypedValue* value) noexcept {
  int32_t special = list_->nSpecialRowCode();
  // Any other special row number maps to code 0, the plain column title.
  int32_t code = special == kSpecialRowFirst ? 1 : special == kSpecialRowSecond ? 2 : 0;
  return list_->bColumnTitle(column, code, value) && WideText(*value);
}

bool CControlRowSource::bReadCellValue(IControlObject* cell, CTypedValue* value, CXError* error,
                                       uint32_t flags) noexcept {
  // Date-time columns are handled completely here; the kind, binary and UTF-8 steps below do not
  // apply to them.
  if ((flags & kRowValueDates) && bIsDateTimeColumn(cell, error)) return bReadDateColumn(cell, value, error);
  // Stays 0 when the displayed text is requested, so a duration column is then left as text even
  // with kRowValueDates.
  int32_t kind = 0;
  if (flags & kRowValueDisplayed) {
    if (!bReadProperty(cell, kPropDisplayedText, value, error)) return false;
  } else {
    if (!bReadInt(cell, kPropColumnKind, &kind, error)) return false;
    bool shownText = kind == kKindShownText1 || kind == kKindShownText2 || kind == kKindShownText3 ||
                     (!(flags & kRowValueRawKinds) && (kind == kKindCodedValue1 || kind == kKindCodedValue2));
    if (!bReadProperty(cell, shownText ? kPropDisplayedText : kPropValue, value, error)) return false;
    // Binary data becomes an empty text by default, so callers that expect text need no extra
    // check.
    if (value->nLowType() == kTypeBuffer && !(flags & kRowValueKeepBinary)) value->SetString(u"");
  }
  if ((flags & kRowValueDates) && kind == kKindDuration) {
    int64_t duration = 0;
    // A duration shown as text is parsed and stored as a raw 64-bit value; any other type goes
    // through the value's own conversion.
    if (bIsText(*value)) {
      const char16_t* text = WideText(*value);
      if (!text) return false;
      ParseDurationByMask(&duration, text);
      SetRawValue(value, kTypeDuration, duration);
    } else if (IsFailure(value->nConvert(kTypeDuration, 0, nullptr))) {
      return false;
    }
  }
  if ((flags & kRowValueUtf8) && bIsAnsiText(*value)) return bReadUtf8Text(cell, value, error);
  return true;
}

// A date column that shows a date and a time. A column without the property
// is none, and the failed read leaves no error behind.
bool CControlRowSource::bIsDateTimeColumn(IControlObject* cell, CXError* error) noexcept {
  int32_t dateKind = 0;
  if (!bReadInt(cell, kPropDateKind, &dateKind, error)) {
    if (error) error->Reset();
    return false;
  }
  return dateKind == kDateKindDateTime;
}

// Reads the column's text through a fixed mask and builds the date-time from
// it; a text that gives no date yields an empty text.
bool CControlRowSource::bReadDateColumn(IControlObject* cell, CTypedValue* value, CXError* error) noexcept {
  CTypedValue savedMask, readMask;
  // The mask belongs to the control, so it is saved before being replaced; if it cannot be read,
  // nothing is changed.
  if (!bReadProperty(cell, kPropInputMask, &savedMask, error)) return false;
  readMask.SetString(kDateReadMask);
  if (!bWriteProperty(cell, kPropInputMask, readMask, error)) return false;
  CTypedValue shown;
  bool read = bReadProperty(cell, kPropDisplayedText, &shown, error);
  // The saved mask is written back before the read result is checked, so a failed read does not
  // leave the fixed mask on the control. A failed restore makes the whole read fail.
  bool restored = bWriteProperty(cell, kPropInputMask, savedMask, error);
  if (!read || !restored) return false;
  const char16_t* text = WideText(shown);
  SDateTime dateTime;
  if (text && bParseShownDateTime(text, &dateTime)) {
    SetRawValue(value, kTypeDateTime, dateTime);
  } else {
    value->SetString(u"");
  }
  return true;
}

// An 8-bit text of a column that holds UTF-8 becomes wide text.
bool CControlRowSource::bReadUtf8Text(IControlObject* cell, CTypedValue* value, CXError* error) noexcept {
  int32_t utf8 = 0;
  if (!bReadInt(cell, kPropUtf8Text, &utf8, error)) return false;
  // A column not marked as UTF-8 keeps its 8-bit text and still counts as a successful read.
  if (utf8 == 0) return true;
  const char* text = nullptr;
  uint32_t length = 0;
  if (IsFailure(value->nGetTextA(&text)) || IsFailure(value->nGetLength(&length))) return false;
  try {
    // A null text is turned into an empty one with length 0, so the conversion never gets a null
    // pointer. It allocates, hence the catch in this noexcept method.
    std::u16string wide = Utf8ToUtf16({text ? text : "", text ? length : 0});
    value->SetString(wide.c_str());
    return true;
  } catch (...) {
    return false;
  }
}
