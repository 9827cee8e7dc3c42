// The edit field's side of its currency options: a new value runs their
// change handling, the stored amount is shown in the displayed currency,
// the context menu lists the amount in every currency and its commands
// choose the displayed one.
#include "common/values/CTypedValue.h"
#include "controls/currency/CurrencyOptions.h"
#include "controls/currency/CurrencyRounding.h"
#include "controls/masks/numbers/NumberMask.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/standard/edit/Edit.h"

namespace {

bool bShowsOtherCurrency(const CCurrencyOptions& options) {
  return options.Table.nResolve(options.nDisplayedCurrency, true) != options.nMainCurrency;
}

}  // namespace

void CEdit::NotifyCurrencyChange() noexcept {
  CCurrencyOptions* options = pCurrencyOptions();
  if (options && !options->bInLinkedUpdate) options->OnValueChanged(CurrencyValueOf(value_), this, nullptr);
}

CTypedValue CEdit::DisplayedAmount(const CTypedValue& value) noexcept {
  CCurrencyOptions* options = pCurrencyOptions();
  if (!options) return value;
  options->SetMaskCurrencyName(dynamic_cast<CNumberMask*>(mask_));
  const CTypedValue amount = CurrencyValueOf(value);
  if (amount.bIsNull() || !bShowsOtherCurrency(*options)) return value;
  CTypedValue shown;
  options->ConvertAmount(amount, options->nMainCurrency, &shown, options->nDisplayedCurrency, true);
  return shown.bIsNull() ? value : shown;
}

void CEdit::StoreTypedAmount() noexcept {
  CCurrencyOptions* options = pCurrencyOptions();
  if (!options || !bShowsOtherCurrency(*options)) return;
  const CTypedValue typed = CurrencyValueOf(value_);
  if (typed.bIsNull()) return;
  CTypedValue stored;
  options->ConvertAmount(typed, options->nDisplayedCurrency, &stored, options->nMainCurrency, true);
  if (options->nRounding != CCurrencyOptions::kNoRounding) RoundCurrencyValue(&stored, options->nRounding);
  if (!stored.bIsNull()) value_ = stored;
}

// The amount as shown, with the mask's decimals, is the one compared.
void CEdit::MarkApproximateAmount(const CTypedValue& shown, std::u16string* text) noexcept {
  CCurrencyOptions* options = pCurrencyOptions();
  if (!options) return;
  CTypedValue amount = CurrencyValueOf(shown);
  if (auto* numbers = dynamic_cast<CNumberMask*>(mask_)) RoundCurrencyValue(&amount, numbers->DecimalCount());
  options->MarkApproximation(this, amount, text);
}

// The menu converts the amount the field shows, in the displayed currency
// (the stored value is reread from the text at each change).
bool CEdit::bShowCurrencyMenu(int32_t x, int32_t y) noexcept {
  CCurrencyOptions* options = pCurrencyOptions();
  return options && options->ShowCurrencyMenu(uintptr_t(hWnd()), x, y, CurrencyValueOf(DisplayedAmount(value_)),
                                              dynamic_cast<CNumberMask*>(mask_));
}

bool CEdit::bRunCurrencyCommand(uint32_t command) noexcept {
  CCurrencyOptions* options = pCurrencyOptions();
  if (!options || !options->bChooseFromMenu(command)) return false;
  ShowValue(bHasFocus());
  NotifyCurrencyChange();
  return true;
}

ILanguageObject* CEdit::SetProperty18(CTypedValue* value) noexcept {
  CCurrencyOptions* options = pCurrencyOptions();
  if (!options) return this;
  options->nDisplayedCurrency = uint16_t(IntOf(value));
  BuildMask();
  ShowValue(bHasFocus());
  return this;
}

ILanguageObject* CEdit::GetProperty18(CTypedValue* out) noexcept {
  const CCurrencyOptions* options = pCurrencyOptions();
  out->SetInt32(options ? options->nDisplayedCurrency : 0);
  return this;
}

ILanguageObject* CEdit::SetProperty19(CTypedValue* value) noexcept {
  if (CCurrencyOptions* options = pCurrencyOptions()) options->nMainCurrency = uint16_t(IntOf(value));
  return this;
}

ILanguageObject* CEdit::GetProperty19(CTypedValue* out) noexcept {
  const CCurrencyOptions* options = pCurrencyOptions();
  out->SetInt32(options ? options->nMainCurrency : 0);
  return this;
}
