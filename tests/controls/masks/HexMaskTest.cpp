/*
 * Checks CHexMask, which shows a decimal value text as hexadecimal digits at the place of the
 * 0xFF… run in its mask and turns edited digits back into decimal text. The length of that run,
 * found by FindHexDigits, drives the display width, the longest input and the integer size used
 * for reading.
 */
#include <gtest/gtest.h>

#include <string>

#include "controls/masks/regex/HexMask.h"

namespace {

TEST(HexMask, ValuesAreShownInHexadecimalWhereTheMaskPutsThem) {
  struct Row {
    const char16_t* mask;
    const char16_t* value;
    // 256 is 100 in hexadecimal, too long for two places, so each place shows a plus. The edit
    // text has all three digits and leaves out the words around them.
    const char16_t* display;
    const char16_t* edit;
  } rows[] = {
      {u"0xFF", u"255", u"FF", u"FF"},
      {u"0xFF", u"256", u"++", u"100"},
      {u"Code 0xFFFF", u"10", u"Code A", u"A"},
      {u"0xFFFF h", u"4096", u"1000 h", u"1000"},
      {u"0xFFFFFFFFFFFFFFFF", u"-1", u"FFFFFFFFFFFFFFFF", u"FFFFFFFFFFFFFFFF"},
      {u"0xFF", u"0", u"0", u"0"},
      {u"0xFF", u"", u"", u""},
  };
  for (const Row& row : rows) {
    CHexMask mask(row.mask);
    std::u16string display, edit;
    mask.FormatForDisplay(row.value, &display);
    mask.FormatForEdit(row.value, &edit);
    EXPECT_EQ(display, row.display) << int(row.value[0]);
    EXPECT_EQ(edit, row.edit) << int(row.value[0]);
  }
}

TEST(HexMask, EditTextsAreReadByTheDigitCount) {
  struct Row {
    // Two digits read as 8 bits, three as 16, five as 32 and nine as signed 64. So 1FF keeps its
    // low byte FF, 255, and sixteen F under a nine-digit mask are -1.
    const char16_t* mask;
    const char16_t* text;
    const char16_t* stored;
  } rows[] = {
      {u"0xFFFF", u"1F", u"31"},
      {u"0xFF", u"1FF", u"255"},    // higher bits dropped
      {u"0xF", u"F", u"15"},
      {u"0xFFF", u"FFFFF", u"65535"},
      {u"0xFFFFF", u"FFFFFFFFF", u"4294967295"},
      {u"0xFFFFFFFFF", u"FFFFFFFFFFFFFFFF", u"-1"},  // nine digits and more: signed 64-bit
      {u"0xFFFFFFFFFFFFFFFF", u"7FFFFFFFFFFFFFFF", u"9223372036854775807"},
  };
  for (const Row& row : rows) EXPECT_EQ(CHexMask(row.mask).HexToDecimalText(row.text), row.stored);
  EXPECT_EQ(CHexMask(u"no digits").HexToDecimalText(u"1"), u"ERROR");
}

TEST(HexMask, TheDigitsLimitTheTextAndItsCharacters) {
  CHexMask mask(u"0xFFFF");
  EXPECT_EQ(mask.GetMaxLength(), 4);
  EXPECT_EQ(mask.GetPredefinedId(), 73);
  EXPECT_TRUE(mask.IsValidText(u"1aF"));
  EXPECT_FALSE(mask.IsValidText(u"1G"));
  size_t start = 0, end = 0;
  int32_t count = 0;
  FindHexDigits(u"x 0xFFFFFFFFFFFFFFFFFF", &start, &count, &end);
  // Counting stops at 16 places, so the end is 2 + 2 + 16 = 20.
  EXPECT_EQ(count, 16);
  EXPECT_EQ(start, 2u);
  EXPECT_EQ(end, 20u);
  // Only F marks a place; other hexadecimal digits behind 0x do not count.
  FindHexDigits(u"0x12", &start, &count, &end);
  EXPECT_EQ(count, 0);
  CHexMask second(u"Code 0xFF", u"0xFFFF");
  EXPECT_TRUE(second.IsValidText(u"G")) << "no expression when the digits are not first and a second text is given";
  EXPECT_EQ(second.nDigits(), 0);
}

}  // namespace
