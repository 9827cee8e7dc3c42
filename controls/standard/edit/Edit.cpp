/*
 * Implements the edit field's set-up, its native control's style and its numbered properties. The
 * kind set by SetInputKind decides the value type, the starting value and the default mask;
 * ApplyMask and BuildMask turn the mask value into a mask object that formats the text and may in
 * turn change the value type. The native wrapper and the message handler are made on first use,
 * and AfterCreate joins font, mask, limit and value once the window exists. Property setters store
 * a setting and then pass it on: to the mask, to the native control, or through Recreate when the
 * window's style depends on it.
 */
#include "controls/standard/edit/Edit.h"

#include <algorithm>
#include <new>
#include <string>

#include "common/values/TypeCodes.h"
#include "controls/appearance/descriptions/FontFrameStyleDesc.h"
#include "controls/appearance/utilities/ValueReaders.h"
#include "controls/currency/CurrencyOptions.h"
#include "controls/lists/source/ContextListSource.h"
#include "controls/masks/factory/MaskFactory.h"
#include "controls/masks/numbers/NumberMask.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/objectmodel/windows/PrivateMessages.h"
#include "controls/standard/edit/EditEventHandler.h"
#include "controls/standard/edit/NativeEdit.h"
#include "controls/standard/edit/RichEditEventHandler.h"
#include "controls/windows/editor/FullScreenEditing.h"
#include "platform/controls/Edit.h"
#include "platform/ui/Input.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

// The edit kind codes of property 2, by input kind (currency apart).
constexpr int32_t kKindCodeText = 20001, kKindCodeDate = 20002, kKindCodeTime = 20003, kKindCodeNumeric = 20004,
                  kKindCodeCurrency = 20005, kKindCodeDuration = 20006;

// Falls back to a middle grey when there is no application object to ask.
uint32_t nHintGrey() {
  const CApplication* application = pTheApplication();
  return application ? application->clrHintText : 0x808080;
}

}  // namespace

void InstallEditKind() noexcept { SetKindCreator(CEdit::kControlType, nCreateFieldOfKind<CEdit>); }

// The value starts as an empty text, matching the default input kind. The rich-ink flag has to be
// known before the wrapper and the handler are made, since both choose their class by it.
CEdit::CEdit(bool richInk) noexcept : bRichInk(richInk ? 1 : 0), hintColour_(nHintGrey()) {
  value_.SetType(kTypeOwnWideText);
  value_.nSetTextWZ(u"");
  MaskValue.SetString(u"");
  OptionWords[2] = 1;
}

// The mask, the history list and the completion source are raw pointers and must be let go by
// hand. The font is released here while fontDescription_ still exists; the unique pointers are
// destroyed after this body.
CEdit::~CEdit() {
  StopHintFade();
  ReleaseMask(mask_);
  DropFullScreenEditor(*this);
  ReleaseHistoryList();
  if (fontDescription_) ReleaseDescriptionFont(*fontDescription_);
  if (completionSource_) completionSource_->Release();
}

MadeAppearance CEdit::CreateAppearance() noexcept { return pMakeDescAppearance<CFontFrameStyleDesc>(); }

INativeEdit* CEdit::pGetControlInterface() noexcept {
  // Made once, on first request, with the class bRichInk asks for at that moment. The allocation
  // does not throw, so the result can be null and callers test it.
  if (!native_) native_.reset(bRichInk ? new (std::nothrow) CInkEdit(this) : new (std::nothrow) CNativeEdit(this));
  return native_.get();
}

const char16_t* CEdit::pszWindowClassName() noexcept {
  pGetControlInterface();
  return native_ ? native_->pszClassName() : u"EDIT";
}

CEditEventHandler* CEdit::pEventHandler() noexcept {
  if (!handler_)
    handler_.reset(bRichInk ? new (std::nothrow) CRichEditEventHandler(this)
                            : new (std::nothrow) CEditEventHandler(this));
  return handler_.get();
}

// Both are kept for the field's life; only a description read before the
// field has a window may change the kinds they are made of.
void CEdit::ForgetNativeKinds() noexcept {
  if (hWnd()) return;
  // Drops only an object whose kind no longer agrees with bRichInk; the next call of its getter
  // makes the right one.
  if (native_ && native_->bIsInk() != (bRichInk != 0)) native_.reset();
  if (handler_ && handler_->bIsRichInk() != (bRichInk != 0)) handler_.reset();
}

// Looks from the most special table to the most general: rich ink, then edit, then interactive
// field. A message the rich-ink table lacks still reaches the edit's routine, and the same holds
// when no handler could be made.
WindowHandler CEdit::pGetWindowHandlerFor(uint32_t message) noexcept {
  CEditEventHandler* handler = pEventHandler();
  if (handler && handler->bIsRichInk())
    if (WindowHandler routine = CRichEditEventHandler::GetMessageHandler(message)) return routine;
  if (WindowHandler routine = CEditEventHandler::GetMessageHandler(message)) return routine;
  return CInteractiveField::GetMessageHandler(message);
}

bool CEdit::bHasFocus() noexcept { return hWnd() && ui::GetFocus() == hWnd(); }

void CEdit::AfterCreate(uint32_t* flags, uint32_t wParam, int32_t lParam) noexcept {
  CInteractiveField::AfterCreate(flags, wParam, lParam);
  KeepFullScreenEditor(*this);
  if (INativeEdit* native = pGetControlInterface()) {
    native->SetFont();
    native->SetFormatRect();
  }
  // A mask made before the window is kept. The copy keeps the argument apart from MaskValue, which
  // ApplyMask overwrites, and the flag stops ApplyMask from showing the value, as ShowValue does
  // so below.
  if (!mask_) ApplyMask(CTypedValue(MaskValue), nullptr, StorageFormat, kMaskAtCreation);
  // Set after the mask, because a mask with a limit of its own decides the length. A length of 0
  // leaves the control's own limit.
  if (INativeEdit* native = pGetControlInterface(); native && nGetMaxLength() > 0) native->SetLimit(nGetMaxLength());
  ShowValue(false);
  LoadHistory();
  ApplyInputMode();
}

void CEdit::OnClientSize(int32_t, int32_t) noexcept {
  if (INativeEdit* native = pGetControlInterface()) native->SetFormatRect();
}

// Currency and the second numeric form are not kept as input kinds: both become kNumeric and
// differ only in nValueType. Kind 4 is stored as kind 1 with value type 10, kind 7 as kind 1 with
// type 13. An unknown kind, such as 6, changes nothing.
void CEdit::SetInputKind(int32_t kind) noexcept {
  switch (kind) {
    case kCurrency:
      nInputKind = kNumeric;
      nValueType = kCurrencyValueType;
      break;
    case kSecondNumeric:
      nInputKind = kNumeric;
      nValueType = kSecondNumericValueType;
      break;
    case kNumeric:
      nInputKind = kNumeric;
      nValueType = kNumericValueType;
      break;
    case kText: case kDate: case kTime: case kDuration:
      nInputKind = kind;
      nValueType = kTextValueType;
      break;
    default:
      return;
  }
  // Only a currency field converts currencies.
  if (kind != kCurrency) {
    bCurrencyConversion = 0;
    pCurrency.reset();
  }
  // This overwrites an earlier choice made through property 159, so the kind has to be set first.
  bSelectAllOnFocus = nInputKind != kText ? 1 : 0;
  // Each kind starts from its own empty value: "" or a zero of its type.
  if (nValueType == kTextValueType) {
    value_.SetUnicodeString(u"");
  } else {
    const uint8_t zero[kTypedValueDataSize] = {};
    value_.AttachRaw(nValueType, zero);
  }
  // Each kind's own mask, as if set through the mask property.
  constexpr const char16_t* kDefaultMasks[] = {u"", u"9999999999", u"JJ/MM/AAAA", u"HH:MM",
                                               u"999 999 999 999 999.99", u"+2J j HH h MM m SS s CC"};
  // The table is indexed by input kind and ends at 5. Currency has been folded into kNumeric by
  // now and needs its own lookup, while kind 7 lies beyond the table and is found through
  // nInputKind, at entry 1.
  MaskValue.SetString(kind == kCurrency ? kDefaultMasks[kCurrency] : kDefaultMasks[nInputKind]);
  BuildMask();
}

// Undoes the folding of SetInputKind: a numeric field with value type 13 answers 7, one with type
// 10 answers 4, and any other numeric field 1.
int32_t CEdit::nReportedInputKind() const noexcept {
  if (nInputKind != kNumeric) return nInputKind;
  if (nValueType == kCurrencyValueType) return kCurrency;
  if (nValueType == kSecondNumericValueType) return kSecondNumeric;
  return kNumeric;
}

uint32_t CEdit::ComputeStyle(uint32_t style) noexcept {
  // Bits are cleared before they are set, so that a style left from an earlier setting does not
  // survive a Recreate.
  style &= ~(ui::WS_BORDER | ui::ES_READONLY | ui::ES_PASSWORD | ui::ES_MULTILINE);
  const bool passwordText = bPassword && nInputKind == kText;
  // The native control hides characters only in its single-line form, so a password excludes
  // ES_MULTILINE. Every other field gets the multiline style, even when bMultiline is 0.
  style |= passwordText ? ui::ES_PASSWORD : ui::ES_MULTILINE;
  if (nState == kReadOnly || nState == kReadOnlyGreyed || nState == kGreyed || bIsDisabled()) style |= ui::ES_READONLY;
  style &= ~(ui::ES_CENTER | ui::ES_RIGHT);
  if (nAlignment == 1) style |= ui::ES_CENTER;
  else if (nAlignment == 2) style |= ui::ES_RIGHT;
  style &= ~(ui::ES_AUTOVSCROLL | ui::ES_AUTOHSCROLL | ui::WS_VSCROLL | ui::WS_HSCROLL);
  // Only text fields scroll; the other kinds keep the bits cleared above.
  if (nInputKind == kText) {
    if (bAutoVScroll) style |= ui::ES_AUTOVSCROLL;
    if (bAutoHScroll && !bRichInk) style |= ui::ES_AUTOHSCROLL;
    // Values 0 and 1 both ask for a bar; the default 2 gives none.
    if (nVScroll == 0 || nVScroll == 1) style |= ui::WS_VSCROLL;
    if (!bRichInk && (nHScroll == 0 || nHScroll == 1)) style |= ui::WS_HSCROLL;
  }
  if (bRichInk) style |= ui::ES_NOHIDESEL;
  else style &= ~ui::ES_NOHIDESEL;
  return style;
}

// A weighted sum of the type, kind and mode flags, written in decimal. A multiline text field
// gives 2 + 7858 = 7860, a plain numeric one 2 + 46461 = 46463. Currency fields share the numeric
// result, as the value type is not counted. The digits are ASCII, so they widen character by
// character.
std::u16string CEdit::SignatureText() noexcept {
  const int64_t signature = int64_t(nGetControlType()) + int64_t(nInputKind) * 46461 + int64_t(bMultiline) * 7858 +
                            int64_t(bRichInk) * 3457 + int64_t(bPassword) * 87;
  const std::string digits = std::to_string(signature);
  return std::u16string(digits.begin(), digits.end());
}

// For callers with no error object at hand: a refused mask becomes the field's pending error.
void CEdit::BuildMask(uint32_t buildFlags) noexcept {
  uint32_t error = 0;
  BuildMask(StorageFormat, buildFlags, &error);
  if (error) SetPendingError(error);
}

// Replaces the mask. The digits are set before TakeMaskValueType because they follow from the
// value type the field has now, which that call may replace. The steps after the build accept a
// null mask, so a refused expression needs no early return. `error` must come in as 0, the
// callers' sign for success.
void CEdit::BuildMask(const std::u16string& storage, uint32_t buildFlags, uint32_t* error) noexcept {
  ReleaseMask(mask_);
  mask_ = pBuildMask(*this, MaskValue, storage, error);
  SetMaskDigits();
  TakeMaskValueType(buildFlags);
  PassBoundsToMask();
}

// The mask works within the field's bounds (a date types its year there).
void CEdit::PassBoundsToMask() noexcept {
  if (mask_) mask_->SetBounds(Minimum, Maximum);
}

// Keyword number masks of a 1-, 2- or 4-byte integer value hold its digits.
void CEdit::SetMaskDigits() noexcept {
  // The digits are those of the largest unsigned value: 255 has 3, 65535 has 5 and 4294967295 has
  // 10. With 0, for any other type, the mask is left alone.
  const int32_t digits = nValueType == kTypeUInt8 || nValueType == kTypeInt8     ? 3
                         : nValueType == kTypeUInt16 || nValueType == kTypeInt16 ? 5
                         : nValueType == kTypeUInt32 || nValueType == kTypeInt32 ? 10
                                                                                 : 0;
  if (auto* numbers = dynamic_cast<CNumberMask*>(mask_); numbers && digits) numbers->SetIntegerDigits(digits);
}

// A number mask chooses how the field stores its value (an integer of 4 or
// 8 bytes, or a real), except for currency amounts and, unless the build
// says otherwise, the second numeric form.
void CEdit::TakeMaskValueType(uint32_t buildFlags) noexcept {
  // The cast gives null without a mask or for another kind of mask, so dates and texts keep their
  // value type.
  auto* numbers = dynamic_cast<CNumberMask*>(mask_);
  if (!numbers || nValueType == kCurrencyValueType) return;
  if (nValueType == kSecondNumericValueType && !(buildFlags & kMaskRetypesSecondNumeric)) return;
  nValueType = numbers->ValueType();
}

// Returns 1 even when the mask is refused; a caller learns of that through `error` or the pending
// error.
int32_t CEdit::ApplyMask(const CTypedValue& mask, CXError* error, const std::u16string& storageFormat,
                         uint32_t buildFlags) noexcept {
  MaskValue = mask;
  uint32_t refused = 0;
  // The field's own storage format wins; the argument counts only when the field has none.
  BuildMask(StorageFormat.empty() ? storageFormat : StorageFormat, buildFlags, &refused);
  if (refused) {
    // The refused expression is the message's one insert.
    const std::u16string expression = pszGetValueString(mask, -1);
    // Cleared only after the expression was read, so the message keeps it even if `mask` refers to
    // MaskValue itself.
    MaskValue.SetString(u"");
    if (error) RaiseControlsError(error, refused, expression.c_str());
    else SetPendingError(refused, expression.c_str());
  } else if (bIsPredefinedNumber(mask)) {
    int32_t number = 0;
    mask.nGetInt32(&number);
    MaskValue.SetInt32(number);
  }
  // The edit or the display form is shown according to the focus. During creation AfterCreate does
  // this later.
  if (hWnd() && !(buildFlags & kMaskAtCreation)) ShowValue(bHasFocus());
  return 1;
}

ILanguageObject* CEdit::SetProperty1(CTypedValue* value) noexcept {
  SetValue(value);
  return this;
}

ILanguageObject* CEdit::GetProperty1(CTypedValue* out) noexcept {
  GetValue(out);
  return this;
}

ILanguageObject* CEdit::GetProperty2(CTypedValue* out) noexcept {
  // Indexed by input kind, whose order differs from that of the codes: numeric is kind 1 but code
  // 20004, date is kind 2 but code 20002. Kind 7 falls outside the table and answers the numeric
  // code.
  constexpr int32_t kCodes[] = {kKindCodeText, kKindCodeNumeric, kKindCodeDate, kKindCodeTime, kKindCodeCurrency,
                                kKindCodeDuration};
  const int32_t kind = nReportedInputKind();
  out->SetInt32(kind >= kText && kind <= kDuration ? kCodes[kind] : kKindCodeNumeric);
  return this;
}

ILanguageObject* CEdit::SetProperty16(CTypedValue* value) noexcept {
  // No error object is given, so a refusal becomes the pending error.
  ApplyMask(*value, nullptr, std::u16string(), 0);
  return this;
}

ILanguageObject* CEdit::GetProperty16(CTypedValue* out) noexcept {
  *out = MaskValue;
  return this;
}

ILanguageObject* CEdit::SetProperty17(CTypedValue* value) noexcept {
  // A negative length counts as 0. The control gets nGetMaxLength rather than this number, since
  // the mask's limit may take precedence.
  nMaxLength = std::max(IntOf(value), 0);
  if (INativeEdit* native = pGetControlInterface()) native->SetLimit(nGetMaxLength());
  return this;
}

// A number field answers the length it was given; the others, the length
// that holds (their mask's when it has one).
ILanguageObject* CEdit::GetProperty17(CTypedValue* out) noexcept {
  out->SetInt32(nInputKind == kNumeric ? nMaxLength : nGetMaxLength());
  return this;
}

// Everything the old window holds is read before RecreateWindow destroys it, and put back in
// dependent order: the selection needs the text to be there first. Without a window there is
// nothing to save, and the setting takes effect through AdjustStyles when one is made.
void CEdit::Recreate() noexcept {
  INativeEdit* native = pGetControlInterface();
  if (!hWnd() || !native) return;
  const std::u16string text = GetControlText(0);
  int32_t start = 0, end = 0;
  native->GetSelection(&start, &end);
  const int32_t firstLine = bMultiline ? native->nFirstVisibleLine() : 0;
  const bool focused = bHasFocus();
  RecreateWindow();
  ShowText(text);
  native->SetSelection(start, end, false);
  if (focused) ui::SetFocus(hWnd());
  // The text shows from the line it showed from.
  if (bMultiline) native->nScrollToLine(firstLine - native->nFirstVisibleLine() + 1);
}

ILanguageObject* CEdit::SetProperty42(CTypedValue* value) noexcept {
  // Asking for rich ink on a field that is not a text field stores 0, so the property then reads
  // back false.
  bRichInk = BoolOf(value) && nInputKind == kText ? 1 : 0;
  Recreate();
  return this;
}

ILanguageObject* CEdit::GetProperty42(CTypedValue* out) noexcept {
  out->SetBoolean(bRichInk ? 1 : 0);
  return this;
}

ILanguageObject* CEdit::SetProperty158(CTypedValue* value) noexcept {
  nInkView = BoolOf(value) ? 1 : 0;
  return this;
}

ILanguageObject* CEdit::GetProperty158(CTypedValue* out) noexcept {
  out->SetBoolean(nInkView ? 1 : 0);
  return this;
}

ILanguageObject* CEdit::SetProperty43(CTypedValue* value) noexcept {
  // The flag is kept for every kind, but ComputeStyle acts on it only while the kind is text.
  bPassword = BoolOf(value) ? 1 : 0;
  Recreate();
  return this;
}

ILanguageObject* CEdit::GetProperty43(CTypedValue* out) noexcept {
  out->SetBoolean(bPassword ? 1 : 0);
  return this;
}

// Answers the text the control shows, not the stored value that property 1 gives.
ILanguageObject* CEdit::GetProperty46(CTypedValue* out) noexcept {
  out->SetString(GetControlText(0).c_str());
  return this;
}

ILanguageObject* CEdit::SetProperty61(CTypedValue* value) noexcept {
  SetInputKind(IntOf(value));
  return this;
}

ILanguageObject* CEdit::GetProperty61(CTypedValue* out) noexcept {
  out->SetInt32(nReportedInputKind());
  return this;
}

ILanguageObject* CEdit::SetProperty75(CTypedValue* value) noexcept {
  // On other kinds the format is left unchanged and the error is pending. For these three the mask
  // has to be built again, because it was made with the old format.
  if (nInputKind != kDate && nInputKind != kTime && nInputKind != kDuration) {
    SetPendingError(kErrStorageFormatNotAvailable);
    return this;
  }
  StorageFormat = TextOf(value);
  BuildMask();
  return this;
}

ILanguageObject* CEdit::GetProperty75(CTypedValue* out) noexcept {
  out->SetString(StorageFormat.c_str());
  return this;
}

ILanguageObject* CEdit::SetProperty22(CTypedValue* value) noexcept {
  constexpr uint32_t kPropertyState = 22;
  constexpr int32_t kShowBit = 0x4000;
  // The write is handed over before anything of the field is read or changed on this thread.
  if (bWindowOfOtherThread()) {
    bWriteFieldProperty(this, kPropertyState, value, nullptr);
    return this;
  }
  const int32_t state = IntOf(value);
  // Closed as Escape closes it: the typed text stays.
  if (state & kShowBit) CloseHistoryList(kClosedByEscape);
  // The show bit is not part of the state to be checked: 0x4001 is tested as 1. The base class
  // then receives the value whole, with the bit.
  if (!bRangeAccepts(state & ~kShowBit)) {
    SetPendingError(kErrEditStateRefused, pszGetName() ? pszGetName() : u"");
    return this;
  }
  return CField::SetProperty22(value);
}

ILanguageObject* CEdit::SetProperty153(CTypedValue* value) noexcept {
  HintText = TextOf(value);
  if (hWnd()) InvalidateField(nullptr, 0);
  return this;
}

ILanguageObject* CEdit::GetProperty153(CTypedValue* out) noexcept {
  out->SetString(HintText.c_str());
  return this;
}

ILanguageObject* CEdit::SetProperty159(CTypedValue* value) noexcept {
  bSelectAllOnFocus = BoolOf(value) ? 1 : 0;
  return this;
}

ILanguageObject* CEdit::GetProperty159(CTypedValue* out) noexcept {
  out->SetBoolean(bSelectAllOnFocus ? 1 : 0);
  return this;
}

// Positions of the language count from 1.
ILanguageObject* CEdit::SetProperty23(CTypedValue* value) noexcept {
  // Moves the end of the selection and keeps its start. With offsets 2 to 5 selected, the value 8
  // selects 2 to 7; values below 1 count as 1.
  if (INativeEdit* native = pGetControlInterface()) {
    int32_t start = 0, end = 0;
    native->GetSelection(&start, &end);
    native->SetSelection(start, std::max(IntOf(value) - 1, 0), false);
  }
  return this;
}

ILanguageObject* CEdit::GetProperty23(CTypedValue* out) noexcept {
  // Without a native control both offsets stay 0 and the answer is position 1.
  int32_t start = 0, end = 0;
  if (INativeEdit* native = pGetControlInterface()) native->GetSelection(&start, &end);
  out->SetInt32(end + 1);
  return this;
}

ILanguageObject* CEdit::SetProperty28(CTypedValue* value) noexcept {
  // Collapses the selection to a caret, so 4 puts it after the third character. The matching
  // getter reports the selection's start.
  const int32_t caret = std::max(IntOf(value) - 1, 0);
  if (INativeEdit* native = pGetControlInterface()) native->SetSelection(caret, caret, true);
  return this;
}

ILanguageObject* CEdit::GetProperty28(CTypedValue* out) noexcept {
  int32_t start = 0, end = 0;
  if (INativeEdit* native = pGetControlInterface()) native->GetSelection(&start, &end);
  out->SetInt32(start + 1);
  return this;
}

ILanguageObject* CEdit::SetProperty39(CTypedValue* value) noexcept {
  bMultiline = BoolOf(value) ? 1 : 0;
  // ComputeStyle does not read bMultiline; the vertical scrolling style follows from this second
  // flag.
  bAutoVScroll = bMultiline;
  Recreate();
  return this;
}

ILanguageObject* CEdit::GetProperty39(CTypedValue* out) noexcept {
  out->SetBoolean(bMultiline ? 1 : 0);
  return this;
}

ILanguageObject* CEdit::SetProperty40(CTypedValue* value) noexcept {
  // Out-of-range values go to the nearest end: -1 becomes left (0) and 5 becomes right (2).
  nAlignment = std::clamp(IntOf(value), 0, 2);
  Recreate();
  return this;
}

ILanguageObject* CEdit::GetProperty40(CTypedValue* out) noexcept {
  // A password field answers 0, but nAlignment is untouched and is reported again once the
  // password is switched off.
  out->SetInt32(bPassword ? 0 : nAlignment);
  return this;
}

namespace {

// A numeric bound written with a decimal comma takes a point.
void SetBound(CTypedValue& bound, CTypedValue* value, bool numeric) {
  std::u16string text = TextOf(value);
  if (numeric) std::replace(text.begin(), text.end(), u',', u'.');
  // Numeric bounds are always kept as text, so "1,5" is stored as "1.5". For other kinds a text is
  // stored as a string and any other value keeps its type. The input kind at the time of the call
  // decides; a later change of kind does not convert the bound.
  if (numeric || value->nLowType() == kTypeString || value->nLowType() == kTypeOwnWideText) bound.SetString(text.c_str());
  else bound = *value;
}

}  // namespace

ILanguageObject* CEdit::SetProperty56(CTypedValue* value) noexcept {
  SetBound(Minimum, value, nInputKind == kNumeric);
  // The present mask was given the old bounds when it was built, so it must be told of the new
  // one.
  PassBoundsToMask();
  return this;
}

ILanguageObject* CEdit::GetProperty56(CTypedValue* out) noexcept {
  *out = Minimum;
  return this;
}

ILanguageObject* CEdit::SetProperty57(CTypedValue* value) noexcept {
  SetBound(Maximum, value, nInputKind == kNumeric);
  PassBoundsToMask();
  return this;
}

ILanguageObject* CEdit::GetProperty57(CTypedValue* out) noexcept {
  *out = Maximum;
  return this;
}

ILanguageObject* CEdit::SetProperty149(CTypedValue* value) noexcept {
  nLeftMargin = std::max(IntOf(value), 0);
  // The text's rectangle has to follow the margin before the repaint, or the text would be drawn
  // at its old place.
  if (INativeEdit* native = pGetControlInterface()) native->SetFormatRect();
  if (hWnd()) InvalidateField(nullptr, 0);
  return this;
}

ILanguageObject* CEdit::GetProperty149(CTypedValue* out) noexcept {
  out->SetInt32(nLeftMargin);
  return this;
}

ILanguageObject* CEdit::SetProperty268(CTypedValue* value) noexcept {
  nRightMargin = std::max(IntOf(value), 0);
  if (INativeEdit* native = pGetControlInterface()) native->SetFormatRect();
  if (hWnd()) InvalidateField(nullptr, 0);
  return this;
}

ILanguageObject* CEdit::GetProperty268(CTypedValue* out) noexcept {
  out->SetInt32(nRightMargin);
  return this;
}

ILanguageObject* CEdit::SetProperty160(CTypedValue* value) noexcept {
  INativeEdit* native = pGetControlInterface();
  // Has no effect in rich-ink mode; reading the selection works in both modes.
  if (bRichInk || !native) return this;
  native->ReplaceSelection(TextOf(value));
  return this;
}

ILanguageObject* CEdit::GetProperty160(CTypedValue* out) noexcept {
  int32_t start = 0, end = 0;
  INativeEdit* native = pGetControlInterface();
  if (native) native->GetSelection(&start, &end);
  const std::u16string text = native ? native->GetText() : std::u16string();
  // The offsets are put in order and held within the text, as substr throws for a start beyond the
  // end and this method is noexcept. For "hello" with offsets 4 and 9 the range becomes 4 to 5 and
  // the answer "o".
  const size_t from = size_t(std::clamp(std::min(start, end), 0, int32_t(text.size())));
  const size_t to = size_t(std::clamp(std::max(start, end), 0, int32_t(text.size())));
  out->SetString(text.substr(from, to - from).c_str());
  return this;
}

ILanguageObject* CEdit::SetProperty266(CTypedValue* value) noexcept {
  bNumericEmptyIsNull = BoolOf(value) ? 1 : 0;
  return this;
}

ILanguageObject* CEdit::GetProperty266(CTypedValue* out) noexcept {
  out->SetBoolean(bNumericEmptyIsNull ? 1 : 0);
  return this;
}
