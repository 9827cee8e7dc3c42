/*
 * Stores a currency field's options and converts, rounds and formats its amounts with the rates in
 * Table. Amounts travel as CTypedValue and are unpacked to SDecimal for the arithmetic by
 * bReadAmount, then packed again by SetCurrencyAmount. A conversion that fails yields a currency
 * value with the null bit set rather than an error code. ReadDescription and bWriteDescription
 * must keep the same field order.
 */
#include "controls/currency/CurrencyOptions.h"

#include <cstring>

#include "common/binarystream/BinaryStream.h"
#include "common/values/CTypedValue.h"
#include "controls/currency/CurrencyRounding.h"
#include "controls/masks/numbers/NumberMask.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"

namespace {

constexpr int32_t kSecondaryDecimals = 2;

void SetInvalidAmount(CTypedValue* out) {
  out->SetType(kTypeCurrency);
  out->SetMarkerBits(kTypeNullBit);
}

}  // namespace

void SetCurrencyAmount(CTypedValue* out, const SDecimal& amount) noexcept {
  out->SetType(kTypeCurrency);
  // Copies the decimal's bytes straight into the value's payload; bReadAmount relies on the same
  // layout.
  std::memcpy(out->pData(), &amount, sizeof amount);
}

// Decimal texts are read here; other numbers convert by their own rules.
CTypedValue CurrencyValueOf(const CTypedValue& value) noexcept {
  CTypedValue copy(value);
  const char16_t* text = nullptr;
  SDecimal amount;
  if (copy.bIsNull()) {
    SetInvalidAmount(&copy);
  } else if (copy.nType() == kTypeString || copy.nType() == kTypeOwnWideText) {
    // The text is parsed into `amount` before the copy is changed, because it may point into that
    // copy. Empty or unreadable text gives a null amount.
    if (copy.nGetTextW(&text) == 0 && text && *text && ParseDecimalText(&amount, text)) SetCurrencyAmount(&copy, amount);
    else SetInvalidAmount(&copy);
  } else if (copy.nConvert(kTypeCurrency, 0, nullptr) >= kResultFirstFailure || copy.nType() != kTypeCurrency) {
    // Reached by a failure code and also by a conversion that ended in another type.
    SetInvalidAmount(&copy);
  }
  return copy;
}

bool bReadAmount(const CTypedValue& value, SDecimal* amount) noexcept {
  if (value.nType() != kTypeCurrency) return false;
  std::memcpy(amount, value.pData(), sizeof *amount);
  return true;
}

std::u16string AmountText(const SDecimal& amount, CNumberMask& mask) {
  char16_t digits[kDecimalTextSize];
  std::u16string text;
  mask.FormatForDisplay(FormatDecimalText(digits, amount), &text);
  if (!text.empty() && text[0] == u'+') text.erase(0, 1);
  return text;
}

bool CCurrencyOptions::ReadDescription(CBinaryStream& stream) noexcept {
  const uint32_t start = stream.nPosition();
  int32_t version = kVersion;
  // Old records have no version word. These four bytes are then already data, so the position goes
  // back to the start and they are read again as the two currencies.
  if (int32_t(stream.ReadInt32()) != kVersion) {
    stream.bSetPosition(start);
    version = kOldVersion;
  }
  nDisplayedCurrency = stream.ReadInt16();
  nMainCurrency = stream.ReadInt16();
  bPopupEnabled = int32_t(stream.ReadInt32());
  bSecondaryTextEnabled = int32_t(stream.ReadInt32());
  bSecondaryDisplayEnabled = int32_t(stream.ReadInt32());
  bReadDescText(stream, LinkedFieldName);
  bApproximationMarkEnabled = int32_t(stream.ReadInt32());
  nRounding = int32_t(stream.ReadInt32());
  // Any stored rounding above 6 is taken as no rounding.
  if (nRounding > kNoRounding) nRounding = kNoRounding;
  nSecondaryCurrency = CCurrencyRates::kDefaultIndex;
  // Only the newer record ends with a secondary currency; an old one keeps the default index.
  if (version >= kVersion) nSecondaryCurrency = stream.ReadInt16();
  if (nSecondaryCurrency > kLargestSecondary) nSecondaryCurrency = CCurrencyRates::kDefaultIndex;
  // Running past the end is checked once, after all fields were set, so a false result leaves the
  // options partly filled with unusable data.
  return !stream.bReadPastEnd();
}

bool CCurrencyOptions::bWriteDescription(CBinaryStream& stream) const noexcept {
  bool ok = stream.WriteInt32(uint32_t(kVersion)) && stream.WriteInt16(nDisplayedCurrency) &&
            stream.WriteInt16(nMainCurrency);
  for (int32_t flag : {bPopupEnabled, bSecondaryTextEnabled, bSecondaryDisplayEnabled})
    ok = stream.WriteInt32(uint32_t(flag)) && ok;
  // The write stands before `ok`, so it is attempted even when an earlier one failed, and the
  // failure is still remembered.
  ok = bWriteDescText(stream, LinkedFieldName) && ok;
  ok = stream.WriteInt32(uint32_t(bApproximationMarkEnabled)) && stream.WriteInt32(uint32_t(nRounding)) && ok;
  return stream.WriteInt16(nSecondaryCurrency) && ok;
}

void CCurrencyOptions::ConvertAmount(const CTypedValue& value, uint16_t source, CTypedValue* out, uint16_t target,
                                     bool firstDefault) const noexcept {
  SDecimal amount, converted;
  // The value is read completely before `out` is written, so both may be the same object.
  if (!bReadAmount(value, &amount) ||
      !bConvertBetweenRates(amount, Table.nRate(source, firstDefault), Table.nRate(target, firstDefault), &converted))
    return SetInvalidAmount(out);
  SetCurrencyAmount(out, converted);
}

void CCurrencyOptions::ConvertFromMain(const CTypedValue& amount, uint16_t target, CTypedValue* out) const noexcept {
  ConvertAmount(amount, nMainCurrency, out, target, true);
  // Rounding follows the conversion, so it applies to the target currency's decimals and not to
  // the main one's.
  if (nRounding != kNoRounding) RoundCurrencyValue(out, nRounding);
}

void CCurrencyOptions::FormatSecondaryAmount(const CTypedValue& value, std::u16string* out) const noexcept {
  // Cleared first, so that each early return below leaves an empty text.
  out->clear();
  SDecimal amount;
  if (!bSecondaryTextEnabled || !bReadAmount(value, &amount)) return;
  uint16_t shown = Table.nResolve(nDisplayedCurrency, true);
  // With no secondary currency chosen, the main currency takes its place.
  uint16_t second = nSecondaryCurrency == CCurrencyRates::kDefaultIndex ? nMainCurrency : nSecondaryCurrency;
  second = Table.nResolve(second, false);
  // The second currency must differ from the shown one. With defaults 0 and 1, shown 1 and second
  // 1 give 0; shown 0 and second 0 find the first default taken as well and give 1.
  if (shown == second) {
    second = Table.nFirstDefault;
    if (second == shown) second = shown == 0 ? 1 : 0;
  }
  CTypedValue copy(value);
  // The value is in the main currency, so the copy already fits when that is the second one.
  if (second != nMainCurrency) ConvertAmount(value, nMainCurrency, &copy, second, true);
  RoundCurrencyValue(&copy, kSecondaryDecimals);
  // A missing rate made the copy null, in which case the text stays empty.
  if (!bReadAmount(copy, &amount)) return;
  CNumberMask mask(u"MoneySystemMask");
  const std::u16string name = Table.Name(second, true);
  mask.Currency = name;
  *out = u"= " + AmountText(amount, mask) + u" " + name;
}

void CCurrencyOptions::SetMaskCurrencyName(CNumberMask* mask) const noexcept {
  if (mask) mask->Currency = Table.Name(nDisplayedCurrency, true);
}

bool CCurrencyOptions::bChooseFromMenu(uint32_t command) noexcept {
  // Commands run from 7021 for index 0, so 7023 picks index 2; a command past the table's count
  // changes nothing.
  if (command < kFirstMenuCommand || command >= kFirstMenuCommand + Table.nCount()) return false;
  nDisplayedCurrency = uint16_t(command - kFirstMenuCommand);
  return true;
}

bool CCurrencyOptions::bVisit(const std::u16string& name, const std::u16string& linked, std::u16string* visited,
                              std::u16string* own) const {
  *own = name + u",";
  if (!visited) return true;
  // Stops the update from going round in circles between linked fields. The commas on both sides
  // make whole names match: "A" is not found in "AB,". `own` is set even when the answer is false,
  // but `visited` grows only when the visit goes ahead.
  if ((u"," + *visited).find(u"," + linked + u",") != std::u16string::npos) return false;
  *visited += *own;
  return true;
}
