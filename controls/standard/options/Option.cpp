/*
 * Holds one option's settings and turns property reads and writes into them. A write converts the
 * value and stores it; where the look, the layout or the owner's selection may depend on it,
 * AfterChange then computes the look again, has the owner lay out or repaint, and lets it check
 * its selection. CheckValueOf reads a value by itself, ParseValue adds the three-state setting,
 * and GetProperty1 is the way back. An option may have no owner: its fields change all the same,
 * but nothing is repainted.
 */
#include "controls/standard/options/Option.h"

#include <cstdlib>
#include <new>
#include <string>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/objectmodel/language/SharedOperations.h"
#include "controls/standard/options/CheckBox.h"

namespace {

constexpr int32_t kOutOfMemory = int32_t(0x8007000E);
constexpr int32_t kMakeVisible = 0x4000, kHighestState = 4;
// The value an indeterminate option reads as, with three states.
constexpr int32_t kIndeterminateNumber = 255;

bool bIsText(uint8_t type) {
  return type == kTypeString || type == kTypeChar || type == kTypeOwnAnsiText || type == kTypeAnsiString ||
         type == kTypeWideChar || type == kTypeOwnWideText;
}

// The look by check value: greyed, pressed while hot (or without the third
// flag), pressed otherwise, hot, at rest.
constexpr int32_t kLooks[3][5] = {{3, 2, 4, 4, 1}, {7, 6, 8, 8, 5}, {11, 10, 12, 12, 9}};
constexpr int32_t kUnknownValueLook = 11;

// A text's leading integer (0 when it holds none).
int32_t NumberOfText(const std::u16string& text) {
  std::string narrow;
  // Characters beyond ASCII become '?', which ends strtol's reading: "12é" gives 12 and "é12"
  // gives 0.
  for (char16_t c : text) narrow += c < 0x80 ? char(c) : '?';
  return int32_t(std::strtol(narrow.c_str(), nullptr, 10));
}

int32_t nMakeOption(IFieldWindowPart** out, bool radio) {
  *out = nullptr;
  auto* option = new (std::nothrow) COption(nullptr, COption::kActive, COption::kIndeterminate, 0, radio);
  if (!option) return kOutOfMemory;
  *out = option;
  return 0;
}

}  // namespace

COption::COption(CCheckBox* owner, int32_t optionState, int32_t check, int32_t index, bool radio) noexcept
    : state(optionState), checkValue(check), owner_(owner), index_(index), radio_(radio) {
  const int32_t side = nSquareSide();
  squareRect = {0, 0, side, side};
  // Sets the marks and the look together from the start: an active indeterminate option comes out
  // with look 9.
  UpdateLook(false, false, false);
}

std::u16string COption::FullName() const {
  const char16_t* ownerName = owner_ ? owner_->pszGetName() : nullptr;
  return std::u16string(ownerName ? ownerName : u"") + ElementNumberSuffix(index_);
}

int32_t COption::nCreate(IFieldWindowPart** out) noexcept { return nMakeOption(out, false); }
int32_t COption::nCreateRadio(IFieldWindowPart** out) noexcept { return nMakeOption(out, true); }

// An option without owner takes the side at the screen's resolution.
int32_t COption::nSquareSide() noexcept { return owner_ ? owner_->nScaleMetric(kSquareMetric) : kSquareMetric; }

bool COption::UpdateLook(bool isHot, bool isPressed, bool third) noexcept {
  int32_t look = kUnknownValueLook;
  if (checkValue >= kChecked && checkValue <= kIndeterminate) {
    // Check values start at 1 and rows at 0, so an unchecked option (2) uses row 1: hot and
    // pressed it gets look 6, at rest 5. Greyed is tested first and hides both marks.
    const int32_t* row = kLooks[checkValue - 1];
    if (state == kGreyed) look = row[0];
    else if (isPressed && (isHot || !third)) look = row[1];
    else if (isPressed) look = row[2];
    else if (isHot) look = row[3];
    else look = row[4];
  }
  // The marks are stored even when the look stays the same, as on a greyed option; the result
  // speaks of the look alone.
  hot = isHot ? 1 : 0;
  pressed = isPressed ? 1 : 0;
  const bool changed = look != look_;
  look_ = look;
  return changed;
}

int32_t COption::CheckValueOf(CTypedValue* value) noexcept {
  // Null counts as unchecked, not as the third state, which comes from the number -1.
  if (value->bIsNull()) return kUnchecked;
  if (!bIsText(value->nLowType())) {
    const int32_t number = IntOf(value);
    return number == kNullNumber ? kNullNumber : number != 0 ? kChecked : kUnchecked;
  }
  const std::u16string text = TextOf(value);
  const char16_t first = text.empty() ? u'\0' : text[0];
  if (first == u'O' || first == u'o') return kChecked;
  if (first == u'N' || first == u'n') return kUnchecked;
  // Only a text not settled by its first letter is read as a number: "7" gives checked, "-1" gives
  // kNullNumber, and a text without digits gives 0, hence unchecked.
  const int32_t number = NumberOfText(text);
  return number == kNullNumber ? kNullNumber : number != 0 ? kChecked : kUnchecked;
}

bool COption::bIsIndeterminateNumber(CTypedValue* value) noexcept {
  if (!bIsText(value->nLowType())) return IntOf(value) == kIndeterminateNumber;
  return NumberOfText(TextOf(value)) == kIndeterminateNumber;
}

int32_t COption::ParseValue(CTypedValue* value) noexcept {
  valueIsNull = value->bIsNull() ? 1 : 0;
  // 255 comes out of CheckValueOf as checked, like other positive numbers, so with three states it
  // needs the second test below.
  const int32_t check = CheckValueOf(value);
  // The number an indeterminate option reads as sets it back to that
  // state: a remembered or stored value comes back as it was read.
  if (threeState && check == kChecked && bIsIndeterminateNumber(value)) return kIndeterminate;
  if (check != kNullNumber) return check;
  if (threeState) return kIndeterminate;
  SetPendingError(kErrNullNotAllowed, FullName().c_str());
  // The check values start at 1, so 0 can mean refused, and SetProperty1 then keeps the old
  // checkValue.
  return 0;
}

void COption::AfterChange(bool relayout) noexcept {
  UpdateLook(hot != 0, pressed != 0, false);
  if (!owner_) return;
  // A new layout is for changes that can alter the option's size or place; otherwise repainting
  // this option is enough. The selection check comes last, once the look is up to date.
  if (relayout) owner_->Relayout();
  else owner_->InvalidateOption(index_);
  owner_->ValidateSelection(index_);
}

ILanguageObject* COption::SetProperty1(CTypedValue* value) noexcept {
  if (radio_) return nPropertyNotAvailable(nullptr);
  const int32_t parsed = ParseValue(value);
  if (parsed == 0) return this;
  checkValue = parsed;
  AfterChange(false);
  return this;
}

ILanguageObject* COption::GetProperty1(CTypedValue* out) noexcept {
  if (valueIsNull) {
    out->SetString(u"");
    out->SetMarkerBits(kTypeNullBit);
  } else if (!threeState) {
    out->SetBoolean(checkValue == kChecked ? 1 : 0);
  } else {
    // Gives 1, 0 or 255; the two-state branch above knows only true and false, so indeterminate
    // reads as false there.
    out->SetInt32(checkValue == kChecked ? 1 : checkValue == kIndeterminate ? kIndeterminateNumber : 0);
  }
  return this;
}

std::u16string COption::ValueText() noexcept {
  CTypedValue value;
  GetProperty1(&value);
  if (value.bIsNull()) return {};
  const std::string digits = std::to_string(IntOf(&value));
  return std::u16string(digits.begin(), digits.end());
}

ILanguageObject* COption::SetProperty4(CTypedValue* value) noexcept {
  storedText = TextOf(value);
  AfterChange(false);
  return this;
}

ILanguageObject* COption::GetProperty4(CTypedValue* out) noexcept {
  out->SetString(storedText.c_str());
  return this;
}

ILanguageObject* COption::SetProperty5(CTypedValue* value) noexcept {
  caption = TextOf(value);
  AfterChange(true);
  return this;
}

ILanguageObject* COption::GetProperty5(CTypedValue* out) noexcept {
  out->SetString(caption.c_str());
  return this;
}

ILanguageObject* COption::SetProperty10(CTypedValue* value) noexcept {
  heightSetting = IntOf(value);
  AfterChange(true);
  return this;
}

ILanguageObject* COption::GetProperty10(CTypedValue* out) noexcept {
  out->SetInt32(heightSetting);
  return this;
}

ILanguageObject* COption::SetProperty22(CTypedValue* value) noexcept {
  int32_t wanted = IntOf(value);
  // The 0x4000 bit is added to a state number: 0x4004 makes the option visible and greyed. With
  // 0x4007 the rest, 7, is no state and is ignored, but an excluded option still becomes active.
  if (wanted & kMakeVisible) {
    visible = 1;
    if (state == kExcluded) state = kActive;
    wanted &= ~kMakeVisible;
  }
  if (wanted >= 0 && wanted <= kHighestState) state = wanted;
  AfterChange(true);
  return this;
}

ILanguageObject* COption::GetProperty22(CTypedValue* out) noexcept {
  out->SetInt32(state);
  return this;
}

ILanguageObject* COption::SetProperty45(CTypedValue* value) noexcept {
  // Neither the look nor the layout uses this text, so AfterChange is not called.
  groups = TextOf(value);
  return this;
}

ILanguageObject* COption::GetProperty45(CTypedValue* out) noexcept {
  out->SetString(groups.c_str());
  return this;
}

ILanguageObject* COption::SetProperty73(CTypedValue* value) noexcept {
  visible = BoolOf(value) ? 1 : 0;
  // Any write lifts the exclusion, even one of false: the option is then active and hidden by
  // visible alone.
  if (state == kExcluded) state = kActive;
  // A new layout is asked for only when the owner skips hidden options; without an owner the
  // condition is false.
  AfterChange(owner_ && owner_->skipHidden);
  return this;
}

ILanguageObject* COption::GetProperty73(CTypedValue* out) noexcept {
  out->SetBoolean(bTakesPlace() ? 1 : 0);
  return this;
}

ILanguageObject* COption::SetProperty90(CTypedValue* value) noexcept {
  if (radio_) return nPropertyNotAvailable(nullptr);
  const bool on = IntOf(value) != 0;
  // Three states cannot be switched off while the third is in use, for a two-state option has no
  // value to read it as.
  if (!on && checkValue == kIndeterminate) {
    SetPendingError(kErrThirdStateInUse, FullName().c_str());
    return this;
  }
  threeState = on ? 1 : 0;
  AfterChange(false);
  return this;
}

ILanguageObject* COption::GetProperty90(CTypedValue* out) noexcept {
  if (radio_) return nPropertyNotAvailable(nullptr);
  out->SetBoolean(threeState);
  return this;
}

ILanguageObject* COption::SetProperty163(CTypedValue* value) noexcept {
  descriptionText = TextOf(value);
  AfterChange(true);
  return this;
}

ILanguageObject* COption::GetProperty163(CTypedValue* out) noexcept {
  out->SetString(descriptionText.c_str());
  return this;
}
