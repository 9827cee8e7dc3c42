// The edit field's option bits (property 65) above the field base's two
// tab bits: scroll bars, automatic scrolling, advance, mandatory input,
// currency conversion and the typing option.
#include <memory>
#include <new>

#include "controls/currency/CurrencyOptions.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/standard/edit/Edit.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr int32_t kVScrollBit = 0x4, kHScrollBit = 0x8, kAutoVScrollBit = 0x10, kAutoHScrollBit = 0x20,
                  kAutoAdvanceBit = 0x40, kMandatoryBit = 0x80, kCurrencyBit = 0x100, kTypingBit = 0x200;
// Scroll-bar settings 0 and 1 show the bar, 2 shows none.
constexpr int32_t kNoScrollBar = 2, kScrollBarShown = 1;

bool bShown(int32_t setting) { return setting == 0 || setting == kScrollBarShown; }

void SetScrollBar(int32_t* setting, bool shown) {
  if (!shown) *setting = kNoScrollBar;
  else if (!bShown(*setting)) *setting = kScrollBarShown;
}

}  // namespace

ILanguageObject* CEdit::SetProperty65(CTypedValue* value) noexcept {
  CInteractiveField::SetProperty65(value);
  const int32_t bits = IntOf(value);
  const uint32_t styleBefore = ComputeStyle(0);
  SetScrollBar(&nVScroll, bits & kVScrollBit);
  SetScrollBar(&nHScroll, bits & kHScrollBit);
  bAutoVScroll = (bits & kAutoVScrollBit) ? 1 : 0;
  bAutoHScroll = (bits & kAutoHScrollBit) ? 1 : 0;
  bAutoAdvance = (bits & kAutoAdvanceBit) ? 1 : 0;
  bMandatory = (bits & kMandatoryBit) ? 1 : 0;
  bTypingOption = (bits & kTypingBit) ? 1 : 0;
  const bool currency = (bits & kCurrencyBit) != 0;
  if (currency && !bCurrencyConversion) {
    if (!pCurrency) pCurrency.reset(new (std::nothrow) CCurrencyOptions());
    SetInputKind(kCurrency);
  }
  bCurrencyConversion = currency && pCurrency ? 1 : 0;
  if (ComputeStyle(0) != styleBefore) Recreate();
  return this;
}

ILanguageObject* CEdit::GetProperty65(CTypedValue* out) noexcept {
  CInteractiveField::GetProperty65(out);
  const bool horizontal = bShown(nHScroll) && !bRichInk;
  out->SetInt32(IntOf(out) | (bShown(nVScroll) ? kVScrollBit : 0) | (horizontal ? kHScrollBit : 0) |
                (bAutoVScroll ? kAutoVScrollBit : 0) | (bAutoHScroll ? kAutoHScrollBit : 0) |
                (bAutoAdvance ? kAutoAdvanceBit : 0) | (bMandatory ? kMandatoryBit : 0) |
                (bCurrencyConversion ? kCurrencyBit : 0) | (bTypingOption ? kTypingBit : 0));
  return this;
}
