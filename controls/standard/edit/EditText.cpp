// The edit field's text: what goes into its native control and comes out
// of it, the assigned value and the modification that follows a change.
#include "common/values/TypeCodes.h"
#include "controls/appearance/markup/CaptionRenderer.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/objectmodel/values/ValueArithmetic.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/edit/NativeEdit.h"
#include "controls/windows/window/Window.h"

namespace {

constexpr char16_t kEscape = 27;
constexpr uint32_t kKeepMarkup = 2, kRichInkLines = 1;
// Value flags: the null value, and a value shown as the empty text.
constexpr uint16_t kNullFlag = 0x0400, kEmptyFlag = 0x0100;
constexpr size_t kLongestMarkup = 4096;

bool bIsColourMarkup(const std::u16string& text) {
  const size_t at = text.find(kEscape);
  if (at == std::u16string::npos) return false;
  return !(at + 1 < text.size() && text[at + 1] == u'B');
}

void ReplaceAll(std::u16string& text, const std::u16string& from, const std::u16string& to) {
  for (size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

void CEdit::SetControlText(const std::u16string& given, bool raw) noexcept {
  std::u16string text = given;
  const CApplication* application = pTheApplication();
  if (application && application->bTrimTrailingBlanks && !raw) {
    const size_t end = text.find_last_not_of(u' ');
    text.erase(end == std::u16string::npos ? 0 : end + 1);
  }
  if (bIsColourMarkup(text)) {
    markedUp_ = text.substr(0, kLongestMarkup);
    text = pszStripMarkup(markedUp_, kStripPlain);
  } else {
    markedUp_.clear();
  }
  INativeEdit* native = pGetControlInterface();
  if (!native) return;
  settingText_ = true;
  native->SetText(text);
  settingText_ = false;
}

std::u16string CEdit::GetControlText(uint32_t flags) noexcept {
  INativeEdit* native = pGetControlInterface();
  if (!native) return {};
  std::u16string aside;
  if ((flags & kKeepMarkup) && !markedUp_.empty()) aside.swap(markedUp_);
  std::u16string text = native->GetText();
  if (!aside.empty()) markedUp_.swap(aside);
  if ((flags & kRichInkLines) && bRichInk) ReplaceAll(text, u"\r\n", u"\n");
  return text;
}

void CEdit::ShowText(const std::u16string& text) noexcept {
  if (hWnd()) SetControlText(text, false);
}

// A field that keeps a history takes an equal value as no change (the
// machine decides equality; without its answer the value is assigned).
bool CEdit::bHoldsEqualValue(const CTypedValue& value) noexcept {
  if (!bRememberHistory) return false;
  CTypedValue current;
  GetValue(&current);
  int32_t equal = 0;
  return nValuesEqual(current, value, &equal, 0) < kResultFirstFailure && equal;
}

void CEdit::SetValue(CTypedValue* value) noexcept {
  if (bHoldsEqualValue(*value)) return;
  if (bRichInk && !hWnd()) {
    value_ = *value;
    return;
  }
  const bool reselect = bSelectAllOnFocus && bHasFocus() && bCaretAtEnd();
  nullValue_ = (value->nType() & kNullFlag) != 0;
  if (nullValue_) {
    value_ = *value;
    if (!hWnd()) return;
    ShowValue(bHasFocus());
  } else if (value->nType() & kEmptyFlag) {
    value_ = *value;
    ShowText(u"");
  } else {
    value_ = ConvertForAssign(*value);
    ShowValue(bHasFocus());
  }
  if (!HintText.empty() && TextOf(value).empty() && !bHasFocus()) {
    StopHintFade();
    hintShown_ = true;
  }
  // A field whose whole text was selected on entry has it selected again.
  if (INativeEdit* native = pGetControlInterface(); reselect && native) native->SetSelection(0, -1, false);
  OnModified(false);
}

bool CEdit::bCaretAtEnd() noexcept {
  INativeEdit* native = pGetControlInterface();
  if (!native) return false;
  int32_t start = 0, end = 0;
  native->GetSelection(&start, &end);
  return end == native->nTextLength();
}

void CEdit::GetValue(CTypedValue* out) noexcept {
  if (nInputKind != kText || !hWnd() || mask_) {
    *out = value_;
    return;
  }
  out->SetString(GetControlText(0).c_str());
}

void CEdit::OnModified(bool byUser) noexcept {
  if (pWindow && (pWindow->byFlags & kFlagClosing)) return;
  if (bPassword && nInputKind == kText) nullValue_ = false;
  if (!byUser) {
    completionText_.clear();
    completionTyped_ = GetControlText(0).size();
    if (pContainerField) pContainerField->OnTemplateValueSet(this, 0);
    return NotifyCurrencyChange();
  }
  if (!takingEntry_ && bHasLiveWindow()) AutoComplete();
  markedUp_.clear();
  StopHintFade();
  if (mask_) StoreMaskedText();
  else if (nInputKind == kText) value_.SetString(GetControlText(0).c_str());
  NotifyCurrencyChange();
  nAddReference();
  bRunEvent(kEventModified);
  if (pContainerField) pContainerField->OnTemplateValueModified(this, 1);
  CWindow::TellFieldChangedByUser(this);
  if (bHasLiveWindow()) OnHistoryTyping();
  if (bHasLiveWindow()) AutoAdvance();
  nReleaseReference();
}
