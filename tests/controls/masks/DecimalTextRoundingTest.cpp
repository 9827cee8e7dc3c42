/*
 * Runs RoundDecimalText over tables of number texts and compares its UTF-16 results as strings,
 * then tries the carry of IncrementDigitText on its own. The rounding follows the written decimal
 * digits: 2.675 gives 2.68 at two decimals, where a double, stored slightly below 2.675, would
 * give 2.67.
 */
#include <gtest/gtest.h>

#include <string>

#include "controls/masks/numbers/DecimalTextRounding.h"

namespace {

TEST(DecimalTextRounding, TextsAreRoundedHalfUpWithoutTrailingZeros) {
  struct Row {
    const char16_t* text;
    // -1 asks for no rounding: 123.4E-2 only has its exponent worked out and gives 1.234.
    int32_t decimals;
    const char16_t* expected;
  } rows[] = {
      {u"1.5E-2", 2, u"0.02"},
      {u"1.5E3", -1, u"1500"},
      {u"2.675", 2, u"2.68"},
      {u"9.96", 1, u"10"},
      {u"-9.5", 0, u"-10"},
      {u"-0.004", 2, u"0"},
      {u"0.5", 0, u"1"},
      {u"  +3.10  ", 1, u"3.1"},
      {u"1.50", -1, u"1.5"},
      {u"12", 3, u"12"},
      {u"12,", 2, u"12"},
      {u"12,3", 3, u"12,300"},
      {u"12,7", 0, u"13,"},
      {u"0.449", 2, u"0.45"},
      {u"0.444", 2, u"0.44"},
      {u"99.95", 1, u"100"},
      {u"-0.5", 0, u"-1"},
      {u"-0.0", -1, u"0"},
      {u"1.25e1", 0, u"13"},
      {u"-1.5E-1", 1, u"-0.2"},
      {u"5E+2", -1, u"500"},
      {u"123.4E-2", -1, u"1.234"},
      {u"1.0", 0, u"1"},
      {u"", 2, u""},
      {u".5", 0, u"1"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(RoundDecimalText(row.text, row.decimals), row.expected)
        << std::string(row.text, row.text + std::char_traits<char16_t>::length(row.text)) << " " << row.decimals;
  }
}

TEST(DecimalTextRounding, ShiftsAndAppendedZerosStopAtTheirLimits) {
  // An exponent adds zeros only while the text is shorter than 50 characters.
  EXPECT_EQ(RoundDecimalText(u"1E100", -1).size(), kExponentShiftMax);
  EXPECT_EQ(RoundDecimalText(u"1E49", -1).size(), 50u);
  EXPECT_EQ(RoundDecimalText(u"1E48", -1).size(), 49u);
  // Zeros asked for beyond the longest text stop there.
  EXPECT_EQ(RoundDecimalText(u"1,5", 2000000000).size(), kRoundTextMax);
  // One digit, the comma and 78 decimals make exactly 80 characters; 77 decimals stay one below.
  EXPECT_EQ(RoundDecimalText(u"1,5", 78).size(), 80u);
  EXPECT_EQ(RoundDecimalText(u"1,5", 77).size(), 79u);
  // A text longer than 80 characters is cut before it is read.
  const std::u16string longText = u"1." + std::u16string(100, u'1');
  EXPECT_EQ(RoundDecimalText(longText, -1).size(), kRoundTextMax);
  EXPECT_EQ(RoundDecimalText(u"1E-99999999", -1).substr(0, 2), u"0.");
}

TEST(DecimalTextRounding, ACarryPastTheFirstDigitInsertsAOne) {
  std::u16string text = u"-99.9";
  // The carry runs from the given position to the left, over the point: the three nines of -99.9
  // turn to 0 and a 1 goes in behind the sign, so the text grows by one character.
  IncrementDigitText(text, text.size());
  EXPECT_EQ(text, u"-100.0");
  text = u"1,29";
  IncrementDigitText(text, text.size());
  EXPECT_EQ(text, u"1,30");
}

}  // namespace
