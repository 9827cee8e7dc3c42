#pragma once
// CCurrencyOptions: how a currency edit field works with the application's
// currency table. The field shows its amount in a chosen currency, may
// show it converted into a secondary one (a text and a secondary display),
// offers a popup menu of the amount in every currency, keeps a linked edit
// field or table column in step, and marks an approximate amount with "~".
#include <cstdint>
#include <string>

#include "common/values/CTypedValue.h"
#include "controls/currency/CurrencyRates.h"

class CBinaryStream;
class CEdit;
class CField;
class CNumberMask;
class CTableColumn;

class CCurrencyOptions {
 public:
  static constexpr int32_t kVersion = 701, kOldVersion = 700;
  static constexpr int32_t kNoRounding = 6;
  static constexpr uint16_t kLargestSecondary = 20;
  static constexpr uint32_t kFirstMenuCommand = 7021;
  static constexpr uint32_t kSecondaryDisplayMessage = 1035;

  // The record of a description; false when it ends too early.
  bool ReadDescription(CBinaryStream& stream) noexcept;
  bool bWriteDescription(CBinaryStream& stream) const noexcept;

  // `out` becomes a currency value: `value` converted from `source` to
  // `target` (0xFFFF: the first default when `firstDefault`, else the
  // second), or a null amount when the value cannot be read or a rate is
  // missing.
  void ConvertAmount(const CTypedValue& value, uint16_t source, CTypedValue* out, uint16_t target,
                     bool firstDefault) const noexcept;
  // From the main currency to `target`, rounded to the rounding.
  void ConvertFromMain(const CTypedValue& amount, uint16_t target, CTypedValue* out) const noexcept;
  // The popup menu of the amount in every currency; false when it is not
  // offered.
  bool ShowCurrencyMenu(uintptr_t window, int32_t x, int32_t y, const CTypedValue& value,
                        CNumberMask* maskSource) noexcept;
  // The menu's items: "name \tamount" for each currency with a rate,
  // command 7021 + its index, the displayed one checked (0: no menu).
  uintptr_t BuildCurrencyMenu(const CTypedValue& value, CNumberMask* maskSource) const noexcept;
  // After the field's value changed: the secondary text, the linked field
  // and the secondary display. `visited` lists the fields the change went
  // through ("A,B,"); null for a change that starts here.
  void OnValueChanged(const CTypedValue& value, CEdit* field, std::u16string* visited) noexcept;
  // "= 655,96 F": the amount in the secondary currency; empty unless the
  // secondary text is enabled and the value is a currency amount.
  void FormatSecondaryAmount(const CTypedValue& value, std::u16string* out) const noexcept;
  CEdit* pFindLinkedEdit(CField* field) const noexcept;
  // A field in a table gives its amount to its column's current row
  // instead.
  void UpdateLinkedField(CEdit* field, const CTypedValue& value, std::u16string* visited) noexcept;
  void UpdateLinkedColumn(CTableColumn* column, const CTypedValue& value, std::u16string* visited) noexcept;
  void ComputeDisplayedAmount(CEdit* field, CTypedValue* out, uint16_t* currency) const noexcept;
  // The displayed amount, signed, with its currency, in the status bar of
  // the field's window (nothing when the window has none).
  void UpdateSecondaryDisplay(CEdit* field, bool flag) noexcept;
  // Puts "~" before the text of a displayed amount that does not give the
  // stored one back.
  void MarkApproximation(CEdit* field, const CTypedValue& value, std::u16string* text) const noexcept;
  void SetMaskCurrencyName(CNumberMask* mask) const noexcept;

  // The field's menu command for a currency (false: not one of the menu's).
  bool bChooseFromMenu(uint32_t command) noexcept;

  uint16_t nDisplayedCurrency = 0, nMainCurrency = 0, nSecondaryCurrency = CCurrencyRates::kDefaultIndex;
  int32_t bPopupEnabled = 0, bSecondaryTextEnabled = 0, bSecondaryDisplayEnabled = 0;
  std::u16string LinkedFieldName;
  int32_t bApproximationMarkEnabled = 0;
  int32_t nRounding = kNoRounding;
  // The machine's table, the first default being the euro and the second
  // the franc.
  CCurrencyRates Table{pMachineCurrencyTable(), 0, 1};

  // The last amount the secondary display (the window's status bar) was
  // given; a zero amount leaves it shown.
  std::u16string SecondaryDisplayText;
  // Set while a linked field sets this field's value: its own change
  // handling then runs with the chain's visited list.
  bool bInLinkedUpdate = false;

 private:
  bool bVisit(const std::u16string& name, const std::u16string& linked, std::u16string* visited,
              std::u16string* own) const;
};

// The amount of a value as a decimal (false: no non-null currency value).
bool bReadAmount(const CTypedValue& value, SDecimal* amount) noexcept;
void SetCurrencyAmount(CTypedValue* out, const SDecimal& amount) noexcept;
// A value as a currency value: a null one when it does not convert.
CTypedValue CurrencyValueOf(const CTypedValue& value) noexcept;
// An amount written by a mask, a leading '+' left out.
std::u16string AmountText(const SDecimal& amount, CNumberMask& mask);
