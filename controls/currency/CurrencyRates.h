#pragma once
// The application's currency table as currency fields read it: the
// machine's rates and names with the first and second default currency,
// the rate of an index and the conversion of an amount between two rates.
#include <cstdint>
#include <string>

#include "common/currency/CurrencyTable.h"
#include "common/decimal/Decimal.h"

class CCurrencyRates {
 public:
  static constexpr int32_t kNoRate = -2;
  static constexpr uint16_t kDefaultIndex = 0xFFFF, kNoIndex = 0xFFFE;

  CCurrencyRates() = default;
  CCurrencyRates(const SCurrencyTable* table, uint16_t firstDefault, uint16_t secondDefault) noexcept
      : pTable(table), nFirstDefault(firstDefault), nSecondDefault(secondDefault) {}

  uint16_t nCount() const noexcept { return pTable ? pTable->nCount : 0; }
  // 0xFFFF stands for the first default when `first`, else the second.
  uint16_t nResolve(uint16_t index, bool first) const noexcept {
    return index == kDefaultIndex ? (first ? nFirstDefault : nSecondDefault) : index;
  }
  // kNoRate for an empty table, 0xFFFE, an index past the count, or a
  // currency without a fixed rate.
  int32_t nRate(uint16_t index, bool first) const noexcept;
  std::u16string Name(uint16_t index, bool first) const;

  const SCurrencyTable* pTable = nullptr;
  uint16_t nFirstDefault = 0, nSecondDefault = 1;
};

// The machine's currency table, looked up by name in its module at the
// first call (null without a machine or without the export).
const SCurrencyTable* pMachineCurrencyTable() noexcept;

// amount × to ÷ from, through the reference rate (1 000 000), in decimal
// arithmetic; identical rates copy the amount. False for a missing rate or
// an amount that no longer fits.
bool bConvertBetweenRates(const SDecimal& amount, int32_t from, int32_t to, SDecimal* out) noexcept;
