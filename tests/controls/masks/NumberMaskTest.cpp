/*
 * Checks number masks through tables of rows: a mask text becomes a CNumberMask, which turns a
 * stored value into display and edit text, judges typed keys and edited texts, and turns text back
 * into a stored value. Stored values use a decimal point and no grouping, while the texts shown
 * and typed use a decimal comma. The free functions for sizes, percent texts and plain numbers are
 * checked beside it. No mask is shared between tests, so they do not depend on their order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "common/values/CTypedValue.h"
#include "controls/masks/numbers/NumberMask.h"
#include "controls/masks/numbers/NumberText.h"
#include "controls/masks/numbers/SizeText.h"

namespace {

TEST(NumberMask, ValuesAreLaidOutByTheirSection) {
  // Semicolons split a mask into sections for positive, negative and zero values. With
  // "+999;(999);zero", -5 takes the second section and displays "(5)" and 0 takes the third and
  // displays "zero", yet their edit texts stay the plain "-5" and "0".
  struct Row {
    // Decimal 9s are filled up with zeros and decimal 0s are not: 1234.5 under ",99" ends in
    // ",50", but 12.5 under ",00" stays "12,5". Before the comma it is the 0 that pads, so 7 under
    // "000" displays "007". A value with too many whole digits becomes plus signs, and their
    // number does not simply follow the positions: six positions give five signs.
    const char16_t* mask;
    const char16_t* value;
    const char16_t* display;
    const char16_t* edit;
  } rows[] = {
      {u"999 999,99", u"1234.5", u"1 234,50", u"1234,50"},
      {u"999 999,99", u"-1234.5", u"-1 234,50", u"-1234,50"},
      {u"999,00", u"12", u"12", u"12"},
      {u"999,00", u"12.5", u"12,5", u"12,5"},
      {u"999,00", u"12.25", u"12,25", u"12,25"},
      {u"+999;(999);zero", u"-5", u"(5)", u"-5"},
      {u"+999;(999);zero", u"0", u"zero", u"0"},
      {u"+999;(999);zero", u"7", u"+7", u"7"},
      {u"99 %", u"0.25", u"25 %", u"25"},
      {u"99", u"1234", u"++", u"++"},
      {u"999999", u"1234567", u"+++++", u"+++++"},
      {u"999", u"999", u"999", u"999"},        // exactly as many digits as positions
      {u"999", u"1000", u"+++", u"+++"},      // one more
      {u"000", u"7", u"007", u"7"},
      {u"999;[Red]-999", u"-5", u"-5", u"-5"},
      {u"[Red]999", u"5", u"[Red]5", u"5"},   // without sections no colour: literal text
      {u"999 $", u"12", u"12 \u20AC", u"12"},  // the device's currency symbol
      {u"$$999", u"12", u"$12", u"12"},
      {u"NumSystemMask", u"1234567", u"1 234 567", u"1234567"},
      {u"MoneySystemMask$", u"1234.5", u"1 234,50 \u20AC", u"1234,50"},
      {u"999", u"", u"0", u"0"},
      {u"999 999 +", u"5", u"5", u"5"},        // the separator before a trailing sign
      {u"999 999 +", u"-5", u"5 -", u"-5"},    // stands only for a negative value
      {u"999 999 $", u"5", u"5 \u20AC", u"5"},
      {u"999 Fr.", u"12", u"12 Fr.", u"12."},   // a point that no position follows
  };
  for (const Row& row : rows) {
    CNumberMask mask(row.mask);
    std::u16string display, edit;
    // Both texts come from the same mask object, so formatting for display must not disturb the
    // formatting for edit that follows.
    mask.FormatForDisplay(row.value, &display);
    mask.FormatForEdit(row.value, &edit);
    // The casts print character codes. For the empty value that is its terminating 0.
    EXPECT_EQ(display, row.display) << int(row.mask[0]) << " " << int(row.value[0]);
    EXPECT_EQ(edit, row.edit) << int(row.mask[0]) << " " << int(row.value[0]);
  }
}

TEST(NumberMask, SectionsGiveTheirColours) {
  // Section indexes start at 0. The bracketed colour is cut from the returned text and handed back
  // separately, so "[#102030]0" gives "0" and the colour 0x302010: 10 is red, 20 green and 30
  // blue.
  CNumberMask mask(u"999;[Red]-999;[#102030]0;[transparent]");
  uint32_t colour = 0;
  EXPECT_EQ(mask.GetSection(1, &colour), u"-999");
  EXPECT_EQ(colour, 0x0000FFu);
  EXPECT_EQ(mask.GetSection(2, &colour), u"0");
  EXPECT_EQ(colour, 0x302010u) << "red in the low byte";
  mask.GetSection(3, &colour);
  EXPECT_EQ(colour, 0xFFFFFFFFu);
  // The variable still holds the transparent colour here, and a section without a colour must
  // leave kNoColour in it, not the colour of the section read before.
  EXPECT_EQ(mask.GetSection(0, &colour), u"999");
  EXPECT_EQ(colour, CNumberMask::kNoColour);
  EXPECT_TRUE(CNumberMask(u"+999;(999);zero").UsesParentheses());
  EXPECT_TRUE(CNumberMask(u"+999;(999);zero").HasZeroSection());
  EXPECT_FALSE(CNumberMask(u"+999;-(x)999").UsesParentheses()) << "no digit between the parentheses";
  EXPECT_FALSE(CNumberMask(u"999;-999;").HasZeroSection()) << "an empty zero section";
  // A colour name the mask does not know counts as no colour.
  CNumberMask unknown(u"9;[Mauve]-9");
  unknown.GetSection(1, &colour);
  EXPECT_EQ(colour, CNumberMask::kNoColour);
}

TEST(NumberMask, TypingAndTheTextsItAccepts) {
  // A minus is taken only at the start of the text, under a mask with a sign position, and when no
  // minus would remain beside it. That is why "-12" refuses one at caret 0 but takes one when the
  // selection 0 to 1 covers the old sign.
  struct Key {
    const char16_t* mask;
    const char16_t* text;
    int32_t selStart, selEnd;
    char16_t key;
    bool taken;
    // The key as OnChar leaves it: a point comes back as the mask's decimal comma, and a refused
    // key comes back unchanged.
    char16_t typed;
  } keys[] = {
      {u"+999,99", u"12", 2, 2, u'5', true, u'5'},
      {u"+999,99", u"12", 2, 2, u'.', true, u','},
      {u"+999,99", u"12", 2, 2, u',', true, u','},
      {u"+999,99", u"12", 2, 2, u'a', false, u'a'},
      {u"+999,99", u"12", 0, 0, u'-', true, u'-'},
      {u"+999,99", u"12", 1, 1, u'-', false, u'-'},
      {u"+999,99", u"-12", 0, 0, u'-', false, u'-'},
      {u"+999,99", u"-12", 0, 1, u'-', true, u'-'},
      {u"999", u"", 0, 0, u'-', false, u'-'},
  };
  for (const Key& k : keys) {
    CNumberMask mask(k.mask);
    std::u16string text = k.text;
    int32_t start = k.selStart, end = k.selEnd;
    char16_t key = k.key;
    // Starting from true proves that OnChar itself resets the flag. False tells the caller that
    // the text was not edited and that the key is still to be inserted.
    bool changed = true;
    EXPECT_EQ(mask.OnChar(&key, &start, &end, &text, &changed), k.taken) << int(k.key);
    EXPECT_EQ(key, k.typed);
    EXPECT_FALSE(changed);
  }
  // Digits are counted on each side of the comma, so "-123,456" fails under "+999,99" for its
  // third decimal. "-12" fails under "999;-9;zero", whose negative section has one position,
  // although the positive section has three. An empty mask accepts any text.
  struct Valid {
    const char16_t* mask;
    const char16_t* text;
    bool valid;
  } texts[] = {
      {u"9999999999", u"1234567890", true}, {u"9999999999", u"12345678901", false},
      {u"9999999999", u"12,5", false},      {u"9999999999", u"-1", false},
      {u"+999,99", u"-123,45", true},       {u"+999,99", u"-123,456", false},
      {u"+999,99", u"1.2.3", false},        {u"+999,99", u"1a", false},
      {u"999;-9;zero", u"0", true},         {u"999;-9;zero", u"-12", false},
      {u"", u"anything", true},
  };
  for (const Valid& v : texts) EXPECT_EQ(CNumberMask(v.mask).IsValidText(v.text), v.valid);
}

TEST(NumberMask, ADiskSizeShowsItsByteCountWithTheLargestUnitThatFits) {
  // The unit is chosen from the unrounded value, in steps of 1024. 1048575 is one byte short of a
  // megabyte, so it stays in KB, and 1048575 / 1024 = 1023.999 then rounds to "1024,00 KB". Below
  // 1024 the count is shown whole, with "byte" in the singular for 1.
  struct Row {
    const char16_t* value;
    const char16_t* display;
  } rows[] = {
      {u"1", u"1 byte"},
      {u"2", u"2 bytes"},
      {u"1023", u"1023 bytes"},
      {u"1024", u"1,00 KB"},
      {u"1536", u"1,50 KB"},
      {u"1048575", u"1024,00 KB"},
      {u"1048576", u"1,00 MB"},
      {u"1125899906842624", u"1024,00 TB"},  // the terabyte is the last unit
  };
  CNumberMask mask(u"DiskSize");
  for (const Row& row : rows) {
    std::u16string display, edit;
    mask.FormatForDisplay(row.value, &display);
    mask.FormatForEdit(row.value, &edit);
    // The values are plain digits, so narrowing each character for the message loses nothing.
    EXPECT_EQ(display, row.display) << std::string(row.value, row.value + std::char_traits<char16_t>::length(row.value));
    EXPECT_EQ(edit, row.value) << "it is edited as a plain number";
  }
  EXPECT_EQ(mask.ValueType(), 9);
  EXPECT_EQ(mask.GetInputLength(), 21);
  EXPECT_TRUE(mask.IsValidText(u"999999999999999999999"));
  EXPECT_FALSE(mask.IsValidText(u"9999999999999999999999")) << "one digit more than 21";
  EXPECT_FALSE(mask.IsValidText(u"1,5")) << "no decimals";
  // The edit mask has 17 digit positions although 21 digits are accepted, so the input limit
  // cannot be worked out from this text.
  std::u16string editMask;
  mask.GetEditMaskText(&editMask);
  EXPECT_EQ(editMask, u"99 999 999 999 999 999");
}

TEST(NumberMask, ASizeIsWrittenInTheUnitAskedFor) {
  struct Row {
    const char16_t* bytes;
    // The unit is obeyed even when the result is small: 512 bytes in KB is 0.50, and 1048576 bytes
    // in TB rounds to 0.00. A number that is no unit, such as 6 or -1, gives an empty text. The
    // decimal separator comes from the caller.
    int32_t unit;
    const char16_t* text;
  } rows[] = {
      {u"2048", kSizeBytes, u"2048 bytes"},     {u"1", kSizeBytes, u"1 byte"},
      {u"0", kSizeAutomatic, u"0 byte"},         {u"512", kSizeKilobytes, u"0.50 KB"},
      {u"1048576", kSizeMegabytes, u"1.00 MB"}, {u"1048576", kSizeTerabytes, u"0.00 TB"},
      {u"1048576", 6, u""},                      {u"1048576", -1, u""},
      {u"1e300", kSizeBytes, u"1e300"},          // too large for a whole number: as given
  };
  for (const Row& row : rows)
    EXPECT_EQ(FormatSize(row.bytes, row.unit, u'.'), row.text) << row.unit;
}

TEST(NumberMask, StoredValuesAndValueTypes) {
  // Grouping blanks go and the comma becomes a point, but the trailing zero is kept.
  EXPECT_EQ(CNumberMask(u"999 999,99").TextToValue(u"-1 234,50"), u"-1234.50");
  EXPECT_EQ(CNumberMask(u"99 %").TextToValue(u"25"), u"0.25");
  std::u16string filtered;
  // Unlike TextToValue, this only drops the characters that do not fit, here "a" and "x". The
  // result keeps its comma.
  CNumberMask(u"+999,99").ValueFromText(u"-1a2,5x", &filtered);
  EXPECT_EQ(filtered, u"-12,5");
  // The type follows from the positions: three whole digits give 8 and ten give 9, while decimals,
  // a percent sign or the keyword give 12, the type RealValue below attaches a double under.
  EXPECT_EQ(CNumberMask(u"999").ValueType(), 8);
  EXPECT_EQ(CNumberMask(u"9999999999").ValueType(), 9);
  EXPECT_EQ(CNumberMask(u"999,99").ValueType(), 12);
  EXPECT_EQ(CNumberMask(u"99 %").ValueType(), 12);
  EXPECT_EQ(CNumberMask(u"NumSystemMask").ValueType(), 12);
  EXPECT_EQ(CNumberMask(u"999,99").DecimalCount(), 2);
  EXPECT_TRUE(CNumberMask(u"").IsInactive());
}

TEST(NumberMask, PercentTextsMoveTheirPoint) {
  // The point moves two places in the text itself, right for shifted and left for unshifted. Zeros
  // are added where digits run out ("1.5" to "150", "3" to "0.03"), and zeros left without meaning
  // are dropped ("250" to "2.5").
  struct Row {
    const char16_t* value;
    const char16_t* shifted;
    const char16_t* unshifted;
  } rows[] = {
      {u"0.25", u"25", u"0.0025"}, {u"1.5", u"150", u"0.015"}, {u"3", u"300", u"0.03"},
      {u"0", u"0", u"0"},          {u"-0.005", u"-0.5", u"-0.00005"}, {u"250", u"25000", u"2.5"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ShiftPercentText(row.value), row.shifted);
    EXPECT_EQ(UnshiftPercentText(row.value), row.unshifted);
  }
}

}  // namespace

namespace {

// A real typed value; its data is a whole value's size.
CTypedValue RealValue(double real) {
  // Zeroing the whole buffer matters because the double may fill only its beginning, and the bytes
  // after it would otherwise be undefined.
  uint8_t data[kTypedValueDataSize] = {};
  std::memcpy(data, &real, sizeof real);
  CTypedValue value;
  value.AttachRaw(12, data);
  return value;
}

TEST(NumberText, NumbersAreWrittenWithTheirDecimals) {
  // Trailing zeros are dropped but the point stays, so 12.0 with two decimals gives "12."; with no
  // decimals there is no point either. -0.125 is exact in binary, a true tie, and goes to the even
  // digit, -0.12. A null text means that only the length is compared.
  struct Row {
    double real;
    int32_t decimals;
    const char16_t* text;
  } rows[] = {{1234.567, 2, u"1234.57"}, {12.5, 3, u"12.5"}, {12.0, 2, u"12."}, {-0.125, 2, u"-0.12"},  // the printed real rounds as printf does
              {7.0, 0, u"7"},           {1e300, 2, nullptr}};
  for (const Row& row : rows) {
    CTypedValue value;
    value = RealValue(row.real);
    const std::u16string text = NumberToText(value, row.decimals);
    if (row.text) {
      EXPECT_EQ(text, row.text) << row.real;
    } else {
      EXPECT_EQ(text.size(), 302u) << "a large real is printed whole: 301 digits and the point";
    }
  }
  const double notANumber = std::nan("");
  CTypedValue value;
  value = RealValue(notANumber);
  EXPECT_EQ(NumberToText(value, 2), CNumberMask::kOverflowText);
  CTypedValue text;
  // The double nearest to 2.675 lies slightly below it and would print as 2.67, so 2.68 shows that
  // the digits of the text were rounded without passing through a double.
  text.SetString(u"2.675");
  EXPECT_EQ(NumberToText(text, 2), u"2.68") << "texts are rounded as text";
}

}  // namespace

namespace {

TEST(NumberMaskQueries, InputLengthCompletenessAndEditMasks) {
  struct Row {
    // The input length counts digit positions, the comma and the sign, but no blanks or percent
    // sign: "999 999,99" gives 6 + 1 + 2 = 9. With decimals a text is complete once they are
    // filled, so "1,23" is complete and "123,4" is not.
    const char16_t* mask;
    int32_t inputLength;
    const char16_t* complete;
    const char16_t* incomplete;
    // The edit mask gains six whole positions, so "9" becomes "9 999 999". Masks with sections or
    // more than 16 positions stay as they are, and an empty mask gives 15 positions.
    // GetEditMaskText adds none and keeps just the first section, without the percent sign.
    const char16_t* editMask;
    const char16_t* editMaskText;
  } rows[] = {
      {u"999 999,99", 9, u"1,23", u"123,4", u"999 999 999 999,99", u"999 999,99"},
      {u"+99 999", 6, u"12345", u"1234", u"+99 999 999 999", u"+99 999"},
      {u"9", 1, u"7", u"", u"9 999 999", u"9"},
      {u"99 %", 2, u"25", u"2", u"99 999 999 %", u"99"},
      {u"+999;(999);zero", 4, u"123", u"12", u"+999;(999);zero", u"+999"},
      {u"99 999 999 999 999 999", 17, u"12345678901234567", u"1234567890123456", u"99 999 999 999 999 999",
       u"99 999 999 999 999 999"},  // more than 16 positions: as it is
      {u"", 0, u"", u"", u"999 999 999 999 999", u""},
  };
  for (const Row& row : rows) {
    CNumberMask mask(row.mask);
    SCOPED_TRACE(std::string(row.mask, row.mask + std::char_traits<char16_t>::length(row.mask)));
    EXPECT_EQ(mask.GetInputLength(), row.inputLength);
    // An empty mask has input length 0 but no limit. Using the 0 as a limit would block all
    // typing.
    EXPECT_EQ(mask.GetMaxLength(), *row.mask ? row.inputLength : CInputMask::kNoLimit);
    if (*row.complete) EXPECT_TRUE(mask.IsComplete(row.complete));
    // The guard tests the mask and not the text, because the row "9" has an empty incomplete text
    // that must still be checked.
    if (*row.mask) EXPECT_FALSE(mask.IsComplete(row.incomplete));
    EXPECT_EQ(mask.GetEditMask(), row.editMask);
    std::u16string text;
    mask.GetEditMaskText(&text);
    EXPECT_EQ(text, row.editMaskText);
  }
}

// The texts written around the digits: literals as they are, '$' the
// currency symbol, the percent sign; signs, parentheses and colours write
// nothing for a positive value.
TEST(NumberMaskQueries, PrefixAndSuffixAreTheTextsAroundTheDigits) {
  struct Row {
    // Blanks next to the digits belong to the prefix or suffix, and the 2 in "m2" is plain text,
    // not a position.
    const char16_t *mask, *prefix, *suffix;
  } rows[] = {
      {u"999 m2", u"", u" m2"},
      {u"$ 999,99", u"\u20AC ", u""},
      {u"$$999", u"$", u""},
      {u"99 %", u"", u" %"},
      {u"-9 999", u"", u""},
      {u"Total: 999 units", u"Total: ", u" units"},
      {u"[Red]+999 kg;(999) kg", u"+", u" kg"},  // with sections '+' is written
      {u"(999);-999", u"", u""},                 // parentheses around digits write nothing
      {u"abc", u"", u""},                        // no digit position
      {u"DiskSize", u"", u""},
      {u"", u"", u""},
  };
  for (const Row& row : rows) {
    CNumberMask mask(row.mask);
    SCOPED_TRACE(std::string(row.mask, row.mask + std::char_traits<char16_t>::length(row.mask)));
    EXPECT_EQ(mask.GetPrefix(), row.prefix);
    EXPECT_EQ(mask.GetSuffix(), row.suffix);
  }
}

TEST(NumberMaskQueries, IntegerDigitsRebuildTheKeywordMasks) {
  struct Row {
    // -1 stands for 17 digits; 0 and the other negative numbers give one. When the digits fill
    // whole groups, a blank separates the sign from the first group, as with 18 but not with 17.
    int32_t digits;
    const char16_t* number;
  } rows[] = {
      {-1, u"+99 999 999 999 999 999"}, {17, u"+99 999 999 999 999 999"}, {16, u"+9 999 999 999 999 999"},
      {10, u"+  9 999 999 999"},    {3, u"+     999"},                 {1, u"+     9"},
      {0, u"+     9"},                  {-2, u"+     9"},                  {-7, u"+     9"},  // below -2: -2
      {18, u"+ 999 999 999 999 999 999"}, {20, u"+99 999 999 999 999 999 999"},
  };
  for (const Row& row : rows) {
    // A new mask in each round keeps one digit count from affecting the next.
    CNumberMask mask(u"NumSystemMask");
    mask.SetIntegerDigits(row.digits);
    std::u16string text;
    mask.GetMaskText(&text);
    EXPECT_EQ(text, row.number) << row.digits;
    // BuildGroupedDigits must give the same whole part as the rebuilt mask, followed by its two
    // decimals.
    EXPECT_EQ(BuildGroupedDigits(row.digits, 2), std::u16string(row.number) + u",99") << row.digits;
  }
  CNumberMask plain(u"999");
  plain.SetIntegerDigits(3);
  std::u16string text;
  plain.GetMaskText(&text);
  EXPECT_EQ(text, u"999") << "only keyword masks are rebuilt";
}

}  // namespace
