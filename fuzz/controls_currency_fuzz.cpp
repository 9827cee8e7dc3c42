// Feeds arbitrary bytes to the currency options' reader of a field
// description, then runs what the options read steer: the conversions, the
// rounding, the secondary text and the popup menu's items of an amount
// taken from the bytes that follow. Nothing may crash, hang or leak.
#include <cstdint>
#include <cstring>
#include <string>

#include "common/binarystream/BinaryStream.h"
#include "common/currency/CurrencyTable.h"
#include "controls/currency/CurrencyOptions.h"
#include "controls/currency/CurrencyRounding.h"
#include "controls/masks/numbers/NumberMask.h"
#include "platform/ui/Menu.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CBinaryStream stream;
  stream.WriteBytes(data, uint32_t(size));
  stream.bSetPosition(0);
  CCurrencyOptions options;
  options.ReadDescription(stream);
  options.Table = CCurrencyRates(pGetCurrencyTable(nullptr), uint16_t(size % 40), uint16_t(size % 37));
  SDecimal amount{};
  const uint32_t at = stream.nPosition();
  if (at <= size) std::memcpy(&amount, data + at, std::min<size_t>(sizeof amount, size - at));
  CTypedValue value, out;
  SetCurrencyAmount(&value, amount);
  options.ConvertAmount(value, options.nMainCurrency, &out, options.nDisplayedCurrency, size % 2 == 0);
  options.ConvertFromMain(value, options.nSecondaryCurrency, &out);
  RoundCurrencyValue(&out, options.nRounding);
  options.bSecondaryTextEnabled = 1;
  std::u16string text;
  options.FormatSecondaryAmount(value, &text);
  CNumberMask mask(u"MoneySystemMask");
  options.SetMaskCurrencyName(&mask);
  if (const uintptr_t menu = options.BuildCurrencyMenu(value, &mask)) platform::ui::DestroyMenu(platform::ui::Hmenu(menu));
  return 0;
}
