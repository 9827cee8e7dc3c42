// The edit field's side of its mask: typed characters, deletions, pastes
// and the keypad's day steps go through the mask; values are converted
// for assignment and shown in their edit or display form; leaving the
// field checks the text.
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <string>

#include "common/values/CTypedValue.h"
#include "controls/masks/dates/DateMask.h"
#include "controls/masks/dates/CompactDates.h"
#include "controls/masks/durations/DurationMask.h"
#include "controls/masks/numbers/NumberMask.h"
#include "controls/masks/numbers/NumberText.h"
#include "controls/masks/regex/HexMask.h"
#include "controls/objectmodel/application/DisplayTexts.h"
#include "controls/objectmodel/component/ControlsModule.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/edit/NativeEdit.h"
#include "common/datetime/DateTime.h"
#include "common/errors/CXError.h"
#include "platform/MessageBox.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr char16_t kBackspace = 8;
constexpr uint32_t kIconFlag = 64;
constexpr char16_t kEmptyDate[] = u"00000000000000000";
constexpr uint16_t kSignedByteType = 6, kDoubleType = 12, kFloatType = 11, kNumericType = 13, kCurrencyType = 10;

bool bIntegerType(uint16_t type) { return (type >= 2 && type <= 9) || type == 14; }

bool bStringType(uint8_t type) { return type == 16 || type == 20 || type == 81 || type == 110; }

// A number read from a value: its text for strings, its data for reals.
bool bReadNumber(CTypedValue& value, double* out) {
  const uint8_t type = value.nLowType();
  if (type == kDoubleType) return std::memcpy(out, value.pData(), sizeof(double)), true;
  if (type == kFloatType) {
    float f;
    std::memcpy(&f, value.pData(), sizeof(float));
    return *out = f, true;
  }
  const std::u16string text = TextOf(&value);
  const std::string narrow(text.begin(), text.end());
  char* end = nullptr;
  *out = std::strtod(narrow.c_str(), &end);
  return end && end != narrow.c_str();
}

constexpr char16_t kCompactDate[] = u"AAAAMMJJ";

// A bound holds a value, not an empty text.
bool bBoundSet(CTypedValue& bound) { return !bound.bIsEmpty() && !TextOf(&bound).empty(); }

bool bReadCompact(const std::u16string& compact, int32_t* year, int32_t* month, int32_t* day) {
  if (compact.size() != 8) return false;
  int32_t digits[8];
  for (size_t i = 0; i < 8; ++i) {
    if (compact[i] < u'0' || compact[i] > u'9') return false;
    digits[i] = compact[i] - u'0';
  }
  *year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
  *month = digits[4] * 10 + digits[5];
  *day = digits[6] * 10 + digits[7];
  return bIsValidDate(*day, *month, *year);
}

std::u16string CompactText(int32_t year, int32_t month, int32_t day) {
  std::u16string text(8, u'0');
  for (int32_t i = 3; i >= 0; --i, year /= 10) text[size_t(i)] = char16_t(u'0' + year % 10);
  text[4] = char16_t(u'0' + month / 10), text[5] = char16_t(u'0' + month % 10);
  text[6] = char16_t(u'0' + day / 10), text[7] = char16_t(u'0' + day % 10);
  return text;
}

// A text the mask would not take as typed is in its display form (an
// entry of the input history): it loses the mask's texts around its
// digits, since digits of a unit such as "m2" are no part of the value.
std::u16string WithoutAffixes(std::u16string text, CNumberMask& mask) {
  if (mask.IsValidText(text)) return text;
  const std::u16string prefix = mask.GetPrefix(), suffix = mask.GetSuffix();
  if (!prefix.empty() && text.starts_with(prefix)) text.erase(0, prefix.size());
  if (!suffix.empty() && text.ends_with(suffix)) text.erase(text.size() - suffix.size());
  return text;
}

}  // namespace

CDateMask* CEdit::pDateMask() noexcept { return dynamic_cast<CDateMask*>(mask_); }

uint32_t CEdit::nFormatColour(const CTypedValue& value) noexcept {
  const auto* number = dynamic_cast<const CNumberMask*>(mask_);
  if (!number) return CNumberMask::kNoColour;
  try {
    CTypedValue shown(value);
    return number->nColourFor(TextOf(&shown));
  } catch (...) {
    return CNumberMask::kNoColour;
  }
}

bool CEdit::bMaskTypesFully() noexcept {
  if (!mask_) return false;
  if (nInputKind != kText) return true;
  return mask_->HasKeyHelper() || mask_->HandlesAllKeys();
}

bool CEdit::bWritable() noexcept { return nState == kActive && !bIsDisabled(); }

void CEdit::ShowMaskedText(const std::u16string& text, int32_t selStart, int32_t selEnd) noexcept {
  INativeEdit* native = pGetControlInterface();
  if (!native) return;
  SetControlText(text, true);
  native->SetSelection(selStart, selEnd, true);
  OnModified(true);
}

bool CEdit::OnMaskChar(char16_t character) noexcept {
  INativeEdit* native = pGetControlInterface();
  if (!mask_ || !native || !bWritable()) return false;
  if (character == kBackspace) return OnMaskDelete(true);
  if (character < 0x20) return false;
  mask_->nKeyFlag = bKeypadMinus ? 1 : 0;
  std::u16string text = native->GetText();
  int32_t start = 0, end = 0;
  native->GetSelection(&start, &end);
  char16_t typed = character;
  bool changed = false;
  const bool taken = mask_->OnChar(&typed, &start, &end, &text, &changed);
  if (bMaskTypesFully()) {
    if (!taken) return Refuse(), true;
    if (changed) return ShowMaskedText(text, start, end), true;
  }
  TypeIntoControl(typed);
  return true;
}

// A character the mask let pass goes into the control; a text the mask
// then refuses is put back as it was.
void CEdit::TypeIntoControl(char16_t character) noexcept {
  INativeEdit* native = pGetControlInterface();
  const std::u16string before = native->GetText();
  int32_t start = 0, end = 0;
  native->GetSelection(&start, &end);
  native->ReplaceSelection(std::u16string(1, character));
  CheckChangedText(before, start, end);
}

void CEdit::CheckComposedText(const std::u16string& before, int32_t start, int32_t end) noexcept {
  if (!mask_ || !pGetControlInterface() || !bWritable()) return;
  CheckChangedText(before, start, end);
}

void CEdit::CheckChangedText(const std::u16string& before, int32_t start, int32_t end) noexcept {
  INativeEdit* native = pGetControlInterface();
  const std::u16string after = native->GetText();
  if (!mask_->IsValidText(after)) {
    Refuse();
    SetControlText(before, true);
    native->SetSelection(start, end, true);
    // The change already stored its text: the value follows the text back.
    StoreMaskedText();
    return;
  }
  std::u16string normal;
  mask_->Normalize(after, &normal);
  if (normal == after) return;
  int32_t caret = 0, last = 0;
  native->GetSelection(&caret, &last);
  SetControlText(normal, true);
  native->SetSelection(caret, last, true);
  StoreMaskedText();
}

bool CEdit::OnMaskDelete(bool backspace) noexcept {
  INativeEdit* native = pGetControlInterface();
  if (!mask_ || !native || !bWritable()) return false;
  if (!mask_->WantsDeleteKeys() && nInputKind != kDate && nInputKind != kTime) return false;
  std::u16string text = native->GetText();
  int32_t start = 0, end = 0;
  native->GetSelection(&start, &end);
  if (!mask_->OnDelete(backspace, &start, &end, &text)) return Refuse(), true;
  ShowMaskedText(text, start, end);
  return true;
}

bool CEdit::StepDate(int32_t days) noexcept {
  CDateMask* mask = pDateMask();
  INativeEdit* native = pGetControlInterface();
  if (nInputKind != kDate || !mask || !native || !bWritable()) return false;
  int32_t day = 0, month = 0, year = 0;
  if (!bReadCompact(mask->ValueFromEditText(native->GetText(), kParseForEdit, kCompactDate), &year, &month, &day))
    return true;
  if (!bDayNumberToDate(nDayNumber(year, month, day) + days, &day, &month, &year)) return true;
  std::u16string shown;
  mask->FormatForEdit(FormatCompactDate(CompactText(year, month, day), mask->StorageMask()), &shown);
  ShowMaskedText(shown, 0, int32_t(shown.size()));
  return true;
}

void CEdit::PasteText(const std::u16string& pasted) noexcept {
  INativeEdit* native = pGetControlInterface();
  if (!native) return;
  if (!mask_) return native->InsertText(pasted);
  if (!bMaskTypesFully()) {
    const std::u16string before = native->GetText();
    int32_t start = 0, end = 0;
    native->GetSelection(&start, &end);
    native->InsertText(pasted);
    return CheckChangedText(before, start, end);
  }
  // Each character as if typed; the ones the mask refuses are left out.
  std::u16string text = native->GetText();
  int32_t start = 0, end = 0;
  native->GetSelection(&start, &end);
  for (char16_t character : pasted) {
    bool changed = false;
    std::u16string trial = text;
    int32_t s = start, e = end;
    if (!mask_->OnChar(&character, &s, &e, &trial, &changed)) continue;
    if (!changed) {
      trial.replace(size_t(std::min<int32_t>(s, int32_t(trial.size()))), size_t(std::max(e - s, 0)),
                    std::u16string(1, character));
      s = e = s + 1;
      if (!mask_->IsValidText(trial)) continue;
    }
    text = trial, start = s, end = e;
  }
  ShowMaskedText(text, start, end);
}

CTypedValue CEdit::ConvertForAssign(const CTypedValue& given) noexcept {
  CTypedValue value(given);
  double number = 0;
  const uint8_t type = value.nLowType();
  const bool real = type == kFloatType || type == kDoubleType;
  int32_t whole = 0;
  if (nValueType == kSignedByteType && bIntegerType(type) && value.nGetInt32(&whole) == 0 && whole > 127)
    value.SetInt32(127);
  const bool dotted = bStringType(type) && TextOf(&value).find(u'.') != std::u16string::npos;
  // A currency field keeps the decimals of its amounts.
  if ((bIntegerType(nValueType) || nValueType == kNumericType) && (dotted || real) &&
      bReadNumber(value, &number) && std::isfinite(number) && std::fabs(number) < 9.2e18) {
    // Integers round half up; the second numeric form cuts the fraction.
    value.SetInt64(nValueType == kNumericType ? int64_t(std::trunc(number)) : int64_t(std::floor(number + 0.5)));
  }
  CTypedValue converted(value);
  if (converted.nConvert(nValueType, 0, nullptr) == 0) value = converted;
  return value;
}

std::u16string CEdit::FormatValue(CTypedValue* given, bool editForm) noexcept {
  // A currency field shows its amount in the displayed currency.
  CTypedValue displayed = DisplayedAmount(*given);
  CTypedValue* value = &displayed;
  std::u16string text = TextOf(value);
  const uint8_t type = value->nLowType();
  if (type >= kCurrencyType && type <= kNumericType) {
    // Numbers are rounded to the mask's decimals (two more for a
    // percentage), other kinds to twelve.
    auto* numbers = dynamic_cast<CNumberMask*>(mask_);
    const int32_t decimals =
        nInputKind == kNumeric && numbers ? numbers->DecimalCount() + (numbers->bIsPercent() ? 2 : 0) : 12;
    text = NumberToText(*value, decimals);
  }
  if (nInputKind == kText && !bMultiline && nGetMaxLength() > 0 && text.find(u'\x1B') == std::u16string::npos &&
      text.size() > size_t(nGetMaxLength()))
    text.resize(size_t(nGetMaxLength()));
  if (!mask_) return text;
  std::u16string shown;
  if (editForm) mask_->FormatForEdit(text, &shown);
  else mask_->FormatForDisplay(text, &shown);
  if (!editForm && given == &value_) MarkApproximateAmount(displayed, &shown);
  return shown;
}

// A number too wide for the field shows the overflow text rather than
// some of its digits; while the user edits it, it shows whole.
std::u16string CEdit::FittedText(std::u16string text, bool focused) noexcept {
  constexpr uint32_t kOverflowTextProvider = 0;
  INativeEdit* native = pGetControlInterface();
  if (focused || nInputKind != kNumeric || !native || native->bTextFits(text)) return text;
  return pszCallTextProvider(kOverflowTextProvider);
}

// A null value shows the language's null text; while focused it leaves an
// empty text to type in (a date or time, its mask's empty edit form).
void CEdit::ShowValue(bool focused) noexcept {
  constexpr uint32_t kNullTextProvider = 3;
  showsDisplayForm_ = !focused;
  if (!bValueIsNull()) return ShowText(FittedText(FormatValue(&value_, focused), focused));
  if (!focused) return ShowText(pszCallTextProvider(kNullTextProvider));
  CTypedValue empty;
  empty.SetString(u"");
  ShowText(nInputKind == kDate || nInputKind == kTime ? FormatValue(&empty, true) : u"");
}

// The value the control's text gives back through the mask.
void CEdit::StoreMaskedText() noexcept {
  if (!mask_) return;
  const std::u16string text = GetControlText(0);
  if (CDateMask* dates = pDateMask(); dates && (nInputKind == kDate || nInputKind == kTime)) {
    value_.SetString(dates->ValueFromEditText(text, kParseForEdit, StorageFormat).c_str());
    return;
  }
  std::u16string stored;
  if (dynamic_cast<CDurationMask*>(mask_)) {
    // A text without its closing unit word leaves the value as it was.
    if (CDurationMask::ParseDuration(text, &stored)) value_.SetString(stored.c_str());
    return;
  }
  if (auto* numbers = dynamic_cast<CNumberMask*>(mask_)) {
    value_.SetString(numbers->TextToValue(WithoutAffixes(text, *numbers)).c_str());
    return StoreTypedAmount();
  } else if (auto* hex = dynamic_cast<CHexMask*>(mask_)) {
    // Lower-case digits pass the expression: they are read as digits too.
    std::u16string upper = text;
    for (char16_t& c : upper) c = (c >= u'a' && c <= u'f') ? char16_t(c - 0x20) : c;
    stored = hex->HexToDecimalText(upper);
  } else {
    mask_->ValueFromText(text, &stored);
  }
  value_.SetString(stored.c_str());
}

bool CEdit::bIsEmptyForExit() noexcept {
  const std::u16string text = GetControlText(0);
  if (nInputKind == kNumeric) return text.empty();
  if (CDateMask* dates = pDateMask()) return text.empty() || text == dates->EmptyEditText();
  return text.empty();
}

bool CEdit::bDateIncomplete() noexcept {
  CDateMask* dates = pDateMask();
  if (nInputKind != kDate || !dates) return false;
  const std::u16string text = GetControlText(0);
  if (text.empty() || text == dates->EmptyEditText() || text == kEmptyDate) return false;
  // A part still holding a placeholder is not complete.
  return text.find(u'_') != std::u16string::npos || dates->ValueFromEditText(text, kParseForEdit).empty();
}

bool CEdit::bIsOutOfRange(CTypedValue* value) noexcept {
  double number = 0, bound = 0;
  if (!bReadNumber(*value, &number)) return false;
  if (bBoundSet(Minimum) && bReadNumber(Minimum, &bound) && number < bound) return true;
  return bBoundSet(Maximum) && bReadNumber(Maximum, &bound) && number > bound;
}

void CEdit::ReportOutOfRange() noexcept {
  const std::u16string low = FormatValue(&Minimum, false), high = FormatValue(&Maximum, false);
  CXError* error = pNewControlsError();
  if (!error) return;
  if (bBoundSet(Minimum) && bBoundSet(Maximum)) RaiseControlsError(error, kErrOutOfRange, low.c_str(), high.c_str());
  else if (bBoundSet(Minimum)) RaiseControlsError(error, kErrBelowMinimum, low.c_str());
  else RaiseControlsError(error, kErrAboveMaximum, high.c_str());
  ShowValidationMessage(error);
}

void CEdit::ShowValidationMessage(CXError* error) noexcept {
  const std::u16string title = pWindow && pWindow->hWnd() ? ui::WindowTextOf(pWindow->hWnd()) : std::u16string();
  platform::ShowMessageBox(hWnd(), error->pszMessage ? error->pszMessage : u"", title, kIconFlag);
  error->Release();
}

// A text the mask refuses at exit: a beep and the message the mask names.
void CEdit::RefuseMaskedText() noexcept {
  Refuse();
  if (CXError* error = pNewControlsError()) {
    error->SetResourceError(ControlsModuleInfo(), mask_->GetMessageNumber());
    ShowValidationMessage(error);
  }
}

bool CEdit::bValidateOnExit() noexcept {
  if (bMandatory && bWritable() && bIsEmptyForExit()) {
    if (CXError* error = pNewControlsError()) {
      RaiseControlsError(error, kErrMandatoryField, pszGetName());
      ShowValidationMessage(error);
    }
    return false;
  }
  if (bDateIncomplete()) return Refuse(), false;
  if (nInputKind == kNumeric || nInputKind == kDuration) {
    CTypedValue shown;
    shown.SetString(GetControlText(0).c_str());
    if (!GetControlText(0).empty() && bIsOutOfRange(&shown)) return ReportOutOfRange(), false;
  }
  if (nInputKind == kText && mask_) {
    const std::u16string text = GetControlText(0);
    if (!text.empty() && !mask_->IsAcceptable(text)) return RefuseMaskedText(), false;
  }
  return true;
}

int32_t CEdit::nGetMaxLength() noexcept {
  const int32_t id = mask_ ? mask_->GetPredefinedId() : 0;
  if (mask_ && mask_->GetMaxLength() != CInputMask::kNoLimit) {
    if ((id == 10 || id == 16 || id == 17) && nMaxLength > 0) return nMaxLength;
    return mask_->GetMaxLength();
  }
  return nInputKind == kNumeric ? 0 : nMaxLength;
}
