/*
 * Parses decimal texts and rounds them, or reads hexadecimal ones, and compares the result as text
 * or as raw words.
 */
#include <gtest/gtest.h>

#include <string>

#include "controls/objectmodel/text/DecimalRounding.h"

namespace {

std::u16string Text(const SDecimal& value) {
  char16_t buffer[kDecimalTextSize];
  return FormatDecimalText(buffer, value);
}

TEST(DecimalRounding, RoundsHalfAwayFromZero) {
  struct Row {
    const char16_t* value;
    int32_t places;
    const char16_t* rounded;
  };
  const Row rows[] = {
      {u"2.5", 0, u"3"},         {u"-2.5", 0, u"-3"},     {u"2.45", 1, u"2.5"},
      {u"1.234449", 5, u"1.23445"},  // the most places rounded
      {u"1.234444", 6, u"1.234444"},  // six places: unchanged
      {u"0.004", 2, u"0"},       {u"-0.005", 2, u"-0.01"},
  };
  for (const Row& row : rows) {
    SDecimal value;
    // The message copies three characters, so a new row needs a text at least that long, as "2.5"
    // is.
    ASSERT_NE(ParseDecimalText(&value, row.value), nullptr) << std::string(row.value, row.value + 3);
    ASSERT_NE(RoundDecimal(&value, row.places), nullptr);
    EXPECT_EQ(Text(value), std::u16string(row.rounded));
  }
}

TEST(DecimalRounding, HexadecimalTexts) {
  SDecimal value;
  // Spaces are skipped and x ends the number: 0x7A120 splits into 0xA120 and 7.
  ParseHexDecimal(&value, u"  7a120xyz");
  EXPECT_EQ(value.w[0], 0xA120);
  EXPECT_EQ(value.w[1], 0x7);
  ParseHexDecimal(&value, u"");
  EXPECT_EQ(value.w[0], 0);
}

}  // namespace
