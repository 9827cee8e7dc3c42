/*
 * Turns a currency index into a rate or a name, finds the machine's table and converts amounts
 * between two rates. A missing rate travels as the negative kNoRate, which the conversion refuses,
 * so callers can pass on what nRate gives without testing it. The table is only pointed to, never
 * copied.
 */
#include "controls/currency/CurrencyRates.h"

#include "controls/objectmodel/values/ValueArithmetic.h"
#include "platform/ModuleFunctions.h"

namespace {

using TableExport = const SCurrencyTable* (*)();

// A raw decimal (not scaled by a million) of a non-negative integer.
SDecimal RawDecimal(uint32_t n) {
  // The low word comes first: 1000000 becomes 16960 and 15, as 15 × 65536 + 16960.
  return SDecimal{{uint16_t(n & 0xFFFF), uint16_t(n >> 16), 0, 0, 0}};
}

}  // namespace

int32_t CCurrencyRates::nRate(uint16_t index, bool first) const noexcept {
  if (!pTable || pTable->nCount == 0 || index == kNoIndex) return kNoRate;
  index = nResolve(index, first);
  // Checked after resolving, since a default index can also lie past the count.
  if (index >= pTable->nCount) return kNoRate;
  const int32_t rate = pTable->pRates[index];
  return rate > 0 ? rate : kNoRate;
}

std::u16string CCurrencyRates::Name(uint16_t index, bool first) const {
  index = nResolve(index, first);
  if (!pTable || index >= pTable->nCount) return {};
  const char16_t* name = pTable->pNames[index];
  size_t n = 0;
  while (n < kCurrencyNameLength && name[n]) ++n;
  return std::u16string(name, n);
}

// Asked of the bound machine each time: the library may be bound to
// another machine module after it ends.
const SCurrencyTable* pMachineCurrencyTable() noexcept {
  const platform::ModuleHandle module = BoundVmServices().vmModule;
  if (!module) return nullptr;
  auto get = reinterpret_cast<TableExport>(platform::GetProcAddressA(module, "OBJ_pclGetTauxDeChange"));
  return get ? get() : nullptr;
}

bool bConvertBetweenRates(const SDecimal& amount, int32_t from, int32_t to, SDecimal* out) noexcept {
  if (from <= 0 || to <= 0) return false;
  *out = amount;
  if (from == to) return true;
  const SDecimal million = RawDecimal(1000000), source = RawDecimal(uint32_t(from)), target = RawDecimal(uint32_t(to));
  // An amount of 10 from rate 2000000 to 6000000 becomes 5, then 30. A failed step may leave out
  // half converted, so use it only on true.
  return DecimalDivide(out->w, kDecimalWords, &source, &million) &&
         DecimalDivide(out->w, kDecimalWords, &million, &target);
}
