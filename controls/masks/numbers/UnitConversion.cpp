/*
 * Converts a decimal between units by dividing by one factor and multiplying by the other, and
 * looks up unit numbers in a table.
 */
#include "controls/masks/numbers/UnitConversion.h"

namespace {

// A factor in millionths is the decimal's own raw count.
SDecimal FactorOf(int32_t factor) noexcept {
  const uint64_t bits = uint64_t(int64_t(factor));
  SDecimal result{};
  for (int32_t i = 0; i < 4; ++i) result.w[i] = uint16_t(bits >> (16 * i));
  // The fifth word continues the sign extension, so -1 has all five words at 0xFFFF.
  result.w[4] = factor < 0 ? 0xFFFF : 0;
  return result;
}

}  // namespace

bool bConvertUnit(const SDecimal& value, SDecimal* out, int32_t fromFactor, int32_t toFactor) noexcept {
  if (!out) return false;
  SDecimal result = value;
  // Equal factors skip both steps, so the value stays exact. Otherwise 5 from factor 2000000 to
  // 500000 gives 2.5, then 1.25.
  if (fromFactor != toFactor) {
    if (fromFactor != kUnitFactorOne) {
      const SDecimal divisor = FactorOf(fromFactor);
      if (!DecimalQuotient(&result, &divisor)) return false;
    }
    if (toFactor != kUnitFactorOne) {
      const SDecimal factor = FactorOf(toFactor);
      if (!DecimalMultiply(result.w, kDecimalWords, &factor, true)) return false;
    }
  }
  *out = result;
  return true;
}

int32_t nGetUnitIndex(const SUnitIndexTable& table, uint16_t index, int32_t selector) noexcept {
  if (!table.entries || table.count == 0 || index == kUnitIndexNone) return kNoUnit;
  // Tested before the range check, so this marker is not used as a position in entries.
  if (index == kUnitIndexCurrent) return selector ? table.currentA : table.currentB;
  return index < table.count ? table.entries[index] : kNoUnit;
}
