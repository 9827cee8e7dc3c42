/*
 * Checks how texts become numbers and how a number inside a text is raised by one, mostly in both
 * character widths. The reading tests fill a CTypedValue and compare the type chosen as well as
 * the value, which Described turns into text. The DecimalFromText tests skip the typed value and
 * inspect a CDecimal's mantissa, scale and precision. The increment tests work from text to text,
 * the last of them under a bound memory limit, with operands prepared before the binding.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/strings/CRefString.h"
#include "common/strings/StringAllocator.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "tests/support/LimitedStringAllocator.h"
#include "vm/builtins/text/TextNumbers.h"
#include "vm/types/numeric/Decimal.h"
#include "vm/types/numeric/DecimalFactory.h"

namespace {

// The decimal factory is bound once, before the first test of the suite. Tests that work on a
// CDecimal or a CRefString alone use plain TEST and do without it.
class TextNumbersTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { BindDecimalFactoryToValues(); }
};

// The caller must pick T to suit the stored type, as Described does by switching on nLowType. The
// status of nGetRaw is not passed on; out starts as zero.
template <typename T>
T Raw(CTypedValue& value) {
  T out{};
  value.nGetRaw(&out);
  return out;
}

// The value of a decimal text read in both widths: its type, and its
// value as text of the platform's formatting.
struct SRead {
  uint16_t type;
  std::string value;
};

SRead Described(CTypedValue& value) {
  // Starts zeroed, so a type without a case below, such as kTypeNumeric, is described by an empty
  // text. That is why the numeric rows of the tables expect "".
  char text[64] = {};
  switch (value.nLowType()) {
    // The cast is needed for %lld, because int64_t is long rather than long long on some
    // platforms.
    case kTypeInt64: std::snprintf(text, sizeof text, "%lld", (long long)Raw<int64_t>(value)); break;
    case kTypeUInt64: std::snprintf(text, sizeof text, "%llu", (unsigned long long)Raw<uint64_t>(value)); break;
    case kTypeInt32: std::snprintf(text, sizeof text, "%d", Raw<int32_t>(value)); break;
    case kTypeReal64: std::snprintf(text, sizeof text, "%g", Raw<double>(value)); break;
    default: break;
  }
  return {value.nLowType(), text};
}

SRead ReadAnsi(const std::string& text) {
  CTypedValue value;
  ReadDecimalTextAnsi(text.data(), uint32_t(text.size()), &value);
  return Described(value);
}

SRead ReadWide(const std::string& text) {
  const std::u16string wide(text.begin(), text.end());
  CTypedValue value;
  ReadDecimalTextWide(wide.data(), uint32_t(wide.size()), &value);
  return Described(value);
}

// Whole numbers try the signed 64-bit type, then the unsigned one, then the decimal, and end as a
// double. One above the largest signed value is still unsigned, but one below the smallest goes
// straight to the decimal, as the unsigned type has no negatives. Forty nines are too many for the
// decimal and become 1e+40.
TEST_F(TextNumbersTest, DecimalTextsReadAsTheNarrowestFittingType) {
  struct SCase {
    const char* text;
    uint16_t type;
    const char* value;
  };
  // A character other than a digit or a leading minus sends the text to the double, which reads as
  // far as it can: " 12" gives 12, "1,5" gives 1 and "ff" gives 0. An empty text is the integer 0.
  const SCase cases[] = {
      {"5", kTypeInt64, "5"},
      {"-5", kTypeInt64, "-5"},
      {"0", kTypeInt64, "0"},
      {"-0", kTypeInt64, "0"},
      {"", kTypeInt64, "0"},
      {"999999999999999999", kTypeInt64, "999999999999999999"},
      {"9223372036854775807", kTypeInt64, "9223372036854775807"},
      {"-9223372036854775808", kTypeInt64, "-9223372036854775808"},
      {"9223372036854775808", kTypeUInt64, "9223372036854775808"},
      {"18446744073709551615", kTypeUInt64, "18446744073709551615"},
      {"18446744073709551616", kTypeNumeric, ""},
      {"-9223372036854775809", kTypeNumeric, ""},
      {"1.5", kTypeReal64, "1.5"},
      {"1.5e3", kTypeReal64, "1500"},
      {" 12", kTypeReal64, "12"},
      {"12abc", kTypeReal64, "12"},
      {"1,5", kTypeReal64, "1"},
      {"ff", kTypeReal64, "0"},
      {"9999999999999999999999999999999999999999", kTypeReal64, "1e+40"},
  };
  for (const SCase& c : cases) {
    for (const SRead& read : {ReadAnsi(c.text), ReadWide(c.text)}) {
      EXPECT_EQ(read.type, c.type) << c.text;
      EXPECT_EQ(read.value, c.value) << c.text;
    }
  }
}

TEST_F(TextNumbersTest, ALargeNumberKeepsItsDigitsAsADecimal) {
  CTypedValue value;
  const std::string text = "123456789012345678901234567890";
  ReadDecimalTextAnsi(text.data(), uint32_t(text.size()), &value);
  ASSERT_EQ(value.nLowType(), kTypeNumeric);
  // For a decimal, nGetRaw hands out a pointer instead of the number, so it is checked for null
  // before nFormat is called on it.
  CDecimal* number = nullptr;
  ASSERT_EQ(value.nGetRaw(&number), 0);
  ASSERT_NE(number, nullptr);
  // Zeroed and longer than the 30 digits, so the written text is sure to end in a zero unit for
  // the comparison.
  char16_t written[64] = {};
  number->nFormat(written, SDecimalFormat{}, 64);
  EXPECT_EQ(std::u16string(written), u"123456789012345678901234567890");
}

TEST(DecimalFromText, SignsBlanksDecimalsAndExponents) {
  struct SCase {
    const char* text;
    int32_t scale;
    int32_t precision;
    // The value is the mantissa divided by ten to the power of the scale: -1250 with scale 4 is
    // -0.1250.
    int64_t mantissa;
    int flags;
  };
  // The exponent moves the scale first: "1.234e2" has three decimals less two, so scale 1. With no
  // decimals left to use up, the mantissa grows instead, and "12e3" is stored as 12000. A comma is
  // taken as the decimal sign here, while ReadDecimalTextAnsi stops at it.
  const SCase cases[] = {
      {"  -  12.50 E - 2 ", 4, 4, -1250, 0},
      {"+7", 0, 1, 7, 0},
      {"1,25", 2, 3, 125, 0},
      {"12e3", 0, 5, 12000, 0},
      {"1.234e2", 1, 4, 1234, 0},
      {"5x9", 0, 1, 5, 0},
      {"", 0, 0, 0, 0},
      {"1e40", 0, 38, 0, kDecimalOverflow},
  };
  for (const SCase& c : cases) {
    CDecimal number;
    const int flags = nDecimalFromTextAnsi(number, c.text, uint32_t(std::strlen(c.text)));
    EXPECT_EQ(flags, c.flags) << c.text;
    // An overflowing text is judged by its flags alone; the other numbers in its row are not
    // compared.
    if (c.flags) continue;
    EXPECT_EQ(number.nGetScale(), c.scale) << c.text;
    EXPECT_EQ(number.nGetPrecision(), c.precision) << c.text;
    int64_t mantissa = 0;
    // The first eight bytes of m_value are enough, because each mantissa compared here fits in 64
    // bits. They are read as signed, so a negative mantissa comes out negative.
    std::memcpy(&mantissa, number.m_value, sizeof mantissa);
    EXPECT_EQ(mantissa, c.mantissa) << c.text;
  }
}

TEST(DecimalFromText, TheWideReaderReadsAlike) {
  CDecimal number;
  const std::u16string text = u"-3.25";
  EXPECT_EQ(nDecimalFromTextWide(number, text.data(), uint32_t(text.size())), 0);
  int64_t mantissa = 0;
  std::memcpy(&mantissa, number.m_value, sizeof mantissa);
  EXPECT_EQ(mantissa, -325);
  EXPECT_EQ(number.nGetScale(), 2);
}

TEST_F(TextNumbersTest, TextsInABaseReadUpToTheirFirstNonDigit) {
  struct SCase {
    const char* text;
    uint32_t base;
    uint16_t type;
    int64_t value;
  };
  // The type follows from the value read as a signed 64-bit number. 7FFFFFFF still fits 32 bits
  // and 80000000 does not, yet sixteen F digits are -1, which fits again. A minus sign is no
  // digit, so "-1" stops at once with 0; "778" in base 8 stops at the 8 with 7*8+7 = 63.
  const SCase cases[] = {
      {"ff", 16, kTypeInt32, 255},
      {"FFFFFFFF", 16, kTypeInt64, 4294967295LL},
      {"7FFFFFFF", 16, kTypeInt32, 2147483647},
      {"80000000", 16, kTypeInt64, 2147483648LL},
      {"fg", 16, kTypeInt32, 15},
      {"-1", 16, kTypeInt32, 0},
      {"778", 8, kTypeInt32, 63},
      {"zz", 36, kTypeInt32, 1295},
      {"FFFFFFFFFFFFFFFF", 16, kTypeInt32, -1},
  };
  for (const SCase& c : cases) {
    CTypedValue value;
    ReadBaseTextAnsi(c.text, uint32_t(std::strlen(c.text)), c.base, &value);
    EXPECT_EQ(value.nLowType(), c.type) << c.text;
    // The stored type decides how many bits are read back, so the raw value is fetched with the
    // type the row expects.
    const int64_t read = c.type == kTypeInt32 ? Raw<int32_t>(value) : Raw<int64_t>(value);
    EXPECT_EQ(read, c.value) << c.text;
    const std::u16string wide(c.text, c.text + std::strlen(c.text));
    CTypedValue wideValue;
    ReadBaseTextWide(wide.data(), uint32_t(wide.size()), c.base, &wideValue);
    EXPECT_EQ(wideValue.nLowType(), c.type) << c.text;
  }
}

TEST_F(TextNumbersTest, TheLetterChoosesTheBase) {
  CRefString text, letter;
  text.nAssignWide(u"ff", 2);
  struct SCase {
    const char16_t* letter;
    uint16_t type;
  };
  // "ff" reveals the base through the result type: base 16 reads it as a 32-bit integer, while the
  // decimal reader gives a double. The letter b and an empty letter both fall back to decimal.
  for (const SCase& c : {SCase{u"x", kTypeInt32}, SCase{u"X", kTypeInt32}, SCase{u"b", kTypeReal64},
                         SCase{u"", kTypeReal64}}) {
    letter.nAssignWide(c.letter, -1);
    CTypedValue value;
    TextToNumberByLetter(&value, {&text, kTypeString}, {&letter, kTypeString});
    EXPECT_EQ(value.nLowType(), c.type);
  }
  // Both texts change to 8-bit here, so the type passed beside each pointer has to change to
  // kTypeAnsiString with them.
  letter.nAssignAnsi("o", 1);
  text.nAssignAnsi("17", 2);
  CTypedValue octal;
  TextToNumberByLetter(&octal, {&text, kTypeAnsiString}, {&letter, kTypeAnsiString});
  EXPECT_EQ(Raw<int32_t>(octal), 15);
  CTypedValue other;
  // A buffer is not converted, and the result stays empty rather than becoming 0.
  TextToNumber(&other, {&text, kTypeBuffer}, kDecimalBase);
  EXPECT_TRUE(other.bIsEmpty());
}

TEST(TextIncrementNumber, TheNumberAtTheEndOrTheStartGrowsByOne) {
  struct SCase {
    const char* text;
    // 0 takes the number at the start, 1 the one at the end, and -1 tries the end first and then
    // the start. If there is no number at the chosen place, a 1 is added there: "12abc" with 1
    // gives "12abc1".
    int32_t place;
    const char* incremented;
  };
  // Leading zeros keep the width, so 009 becomes 010, while 99 has to grow to 100. The minus of a
  // wrapped number counts towards the width: thirteen digits come back as a minus and twelve
  // digits. "a\0" and "05" are separate literals because \005 would be read as a single octal
  // escape.
  const SCase cases[] = {
      {"abc009", -1, "abc010"}, {"abc99", -1, "abc100"}, {"007abc", 0, "008abc"}, {"007abc", -1, "008abc"},
      {"abc", -1, "abc1"},      {"abc", 0, "1abc"},      {"12abc34", 1, "12abc35"}, {"12abc", 1, "12abc1"},
      {"", -1, "1"},            {"9", -1, "10"},        {"a\0" "05", -1, "a\0" "06"},
      // More digits than 32 bits hold: the number stops at the largest
      // 32-bit value, and adding one wraps it.
      {"x99999999999", -1, "x-2147483648"}, {"x2147483646", -1, "x2147483647"},
      {"x0004294967296", -1, "x-002147483648"},
  };
  for (const SCase& c : cases) {
    // strlen would stop at the zero inside "a\0" "05", so texts beginning with an a and a zero are
    // given their length of 4 by hand.
    const size_t length = c.text[0] == 'a' && c.text[1] == 0 ? 4 : std::strlen(c.text);
    const size_t expectedLength = c.incremented[0] == 'a' && c.incremented[1] == 0 ? 4 : std::strlen(c.incremented);
    CRefString text, out;
    text.nAssignAnsi(c.text, int32_t(length));
    ASSERT_EQ(TextIncrementNumberAnsi(text, c.place, &out), 0);
    EXPECT_EQ(std::string(out.pszGetA() ? out.pszGetA() : "", out.nByteLength()),
              std::string(c.incremented, expectedLength))
        << c.text;
    const std::u16string wide(c.text, c.text + length);
    text.nAssignWide(wide.data(), int32_t(wide.size()));
    ASSERT_EQ(TextIncrementNumberWide(text, c.place, &out), 0);
    EXPECT_EQ(std::u16string(out.pszGet() ? out.pszGet() : u"", out.nWideLength()),
              std::u16string(c.incremented, c.incremented + expectedLength))
        << c.text;
  }
}

// Memory running out while the result is built leaves the parts built so
// far: the head without its number, or the number without the rest.
TEST(TextIncrementNumber, MemoryRunningOutKeepsThePartsBuilt) {
  constexpr uint32_t kLimit = 1000;
  // With the 9 added, the operands fill the limit exactly: 1,000 bytes, or 500 units of two bytes.
  // Raising 9 to 10 needs one character more, so each complete result is too long.
  const std::string head(999, 'x');
  const std::string wideHead(499, 'x');
  CRefString atEnd, atEndWide, inFront;
  atEnd.nAssignAnsi((head + "9").data(), int32_t(kLimit));
  const std::u16string wide(wideHead.begin(), wideHead.end());
  atEndWide.nAssignWide((wide + u"9").data(), int32_t(wide.size() + 1));
  inFront.nAssignAnsi(("9" + head).data(), int32_t(kLimit));
  CLimitedStringAllocator limited(kLimit);
  BindStringAllocator(&limited);
  CRefString out;
  // The head is written first and the number second, so the failing step is the number and the 999
  // characters before it remain.
  EXPECT_NE(TextIncrementNumberAnsi(atEnd, -1, &out), 0);
  EXPECT_EQ(std::string(out.pszGetA(), out.nByteLength()), head);
  EXPECT_NE(TextIncrementNumberWide(atEndWide, -1, &out), 0);
  EXPECT_EQ(std::u16string(out.pszGet(), out.nWideLength()), wide);
  // With the number in front the order is reversed: "10" is written and the 999 characters behind
  // it no longer fit.
  EXPECT_NE(TextIncrementNumberAnsi(inFront, 0, &out), 0);
  EXPECT_EQ(std::string(out.pszGetA(), out.nByteLength()), "10");
  // Gives the text back while the allocator it came from is still bound.
  out.Release();
  BindStringAllocator(nullptr);
}

}  // namespace
