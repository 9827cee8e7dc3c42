#pragma once
// The unit menus of numeric fields: a value moved from one unit to another
// by their factors, and the unit an index of the menu stands for.
#include <cstdint>

#include "common/decimal/Decimal.h"

// Unit factors count millionths: 1000000 is the unit itself.
inline constexpr int32_t kUnitFactorOne = 1000000;

// value ÷ from × to, the decimal rounding of the common library; false
// (the output left alone) on a zero factor or an overflow.
bool bConvertUnit(const SDecimal& value, SDecimal* out, int32_t fromFactor, int32_t toFactor) noexcept;

// The units of a menu and the two current ones.
struct SUnitIndexTable {
  const uint16_t* entries;
  uint16_t count;
  uint16_t currentA;
  uint16_t currentB;
};

inline constexpr uint16_t kUnitIndexCurrent = 0xFFFF;
inline constexpr uint16_t kUnitIndexNone = 0xFFFE;
inline constexpr int32_t kNoUnit = -2;

// The entry at index; kUnitIndexCurrent gives current A when the selector is
// set, else current B; kNoUnit for an empty table or an index out of range.
int32_t nGetUnitIndex(const SUnitIndexTable& table, uint16_t index, int32_t selector) noexcept;
