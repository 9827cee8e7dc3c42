/*
 * Checks the conversion of decimal values between units given by integer factors, and the lookup
 * of a unit's index in a small table. Values are parsed from text and compared as text again, so
 * the expected results also include the rounding of the decimal type.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/decimal/Decimal.h"
#include "controls/masks/numbers/UnitConversion.h"

namespace {

std::u16string Text(const SDecimal& value) {
  char16_t buffer[kDecimalTextSize];
  return FormatDecimalText(buffer, value);
}

SDecimal Parse(const char16_t* text) {
  SDecimal value{};
  EXPECT_NE(ParseDecimalText(&value, text), nullptr);
  return value;
}

TEST(UnitConversion, DividesByTheSourceFactorAndMultipliesByTheTarget) {
  struct Row {
    const char16_t* value;
    int32_t from, to;
    // The result is value / from * to: 2.5 / 1000000 * 250000 = 0.625. Two thirds show as
    // 0.666667, rounded up at the sixth decimal.
    const char16_t* converted;
  } rows[] = {
      {u"2.5", 1000000, 250000, u"0.625"},  {u"2.5", 250000, 250000, u"2.5"},  {u"3", 3000000, 1000000, u"1"},
      {u"1", 3000000, 1000000, u"0.333333"}, {u"2", 3000000, 1000000, u"0.666667"}, {u"-4.5", 1000000, 2000000, u"-9"},
      {u"10", 2000000, 500000, u"2.5"},      {u"0", 7, 9, u"0"},
  };
  for (const Row& row : rows) {
    SDecimal out{};
    EXPECT_TRUE(bConvertUnit(Parse(row.value), &out, row.from, row.to)) << std::string(row.value, row.value + 2);
    EXPECT_EQ(Text(out), row.converted);
  }
}

TEST(UnitConversion, ZeroFactorOrOverflowFailsAndLeavesTheOutput) {
  const SDecimal marker = Parse(u"42");
  SDecimal huge{};
  // Large enough to overflow when scaled up, by 2000 in the second row and by 1000000 in the
  // third.
  for (int32_t i = 0; i < 4; ++i) huge.w[i] = 0xFFFF;
  huge.w[4] = 0x3FFF;
  struct Row {
    SDecimal value;
    int32_t from, to;
  } rows[] = {{Parse(u"1"), 0, 1000000}, {huge, 1000000, 2000000000}, {huge, 1, 1000000}};
  for (const Row& row : rows) {
    SDecimal out = marker;
    EXPECT_FALSE(bConvertUnit(row.value, &out, row.from, row.to)) << row.from << " " << row.to;
    EXPECT_EQ(Text(out), u"42");
  }
}

TEST(UnitIndex, EntriesCurrentUnitsAndTheNoUnitAnswer) {
  const uint16_t entries[] = {7, 8, 9};
  const SUnitIndexTable table{entries, 3, 1, 2};
  const SUnitIndexTable empty{entries, 0, 1, 2};
  struct Row {
    const SUnitIndexTable* table;
    uint16_t index;
    // An index below the count reads its entry. 0xFFFF asks for a current unit, where selector 1
    // gives the third member and selector 0 the fourth, but an empty table answers kNoUnit even
    // then.
    int32_t selector, result;
  } rows[] = {{&table, 0, 0, 7},      {&table, 2, 0, 9},      {&table, 3, 0, kNoUnit},
              {&table, 0xFFFF, 1, 1}, {&table, 0xFFFF, 0, 2}, {&table, 0xFFFE, 1, kNoUnit},
              {&empty, 0, 0, kNoUnit}, {&empty, 0xFFFF, 1, kNoUnit}};
  for (const Row& row : rows)
    EXPECT_EQ(nGetUnitIndex(*row.table, row.index, row.selector), row.result) << row.index << " " << row.selector;
}

}  // namespace
