// The decimal type reads its text through the one decimal reader: signs and
// blanks, a comma for the point, exponents, and at most 38 digits.
#include <gtest/gtest.h>

#include <string>

#include "vm/types/numeric/Decimal.h"
#include "vm/types/numeric/DecimalText.h"

namespace {

TEST(DecimalReading, TheDecimalTypeTakesEveryFormOfTheReader) {
  struct SCase {
    const char* text;
    const char* value;
    int32_t precision;
    int flags;
  };
  const SCase cases[] = {
      {"  -  12.50 E - 2 ", "-0.1250", 4, 0},
      {"1,5", "1.5", 2, 0},
      {"1.5e3", "1500", 4, 0},
      {"12D2", "1200", 4, 0},
      {"+7x", "7", 1, 0},
      {"", "0", 0, 0},
      {"\t5", "0", 0, 0},
      // 38 digits fit; a 39th integer digit overflows, a 39th decimal is
      // dropped.
      {"99999999999999999999999999999999999999", "99999999999999999999999999999999999999", 38, 0},
      {"0.999999999999999999999999999999999999991", "0.99999999999999999999999999999999999999", 38,
       kDecimalInexact},
      {"100000000000000000000000000000000000000", nullptr, 38, kDecimalOverflow},
      {"0000000000000000000000000000000000000000001", "1", 38, 0},
      // Exponents keep the same limits.
      {"9.9e37", "99000000000000000000000000000000000000", 38, 0},
      {"1e38", nullptr, 38, kDecimalOverflow},
      {"0e99", "0", 38, 0},
      {"5e-38", "0.00000000000000000000000000000000000005", 38, 0},
      {"15e-39", "0.00000000000000000000000000000000000001", 38, kDecimalInexact},
      {"1e-40", "0.00000000000000000000000000000000000000", 38, kDecimalInexact},
  };
  for (const SCase& c : cases) {
    CDecimal narrow, wide;
    EXPECT_EQ(narrow.nSetFromText(c.text), c.flags) << c.text;
    const std::u16string text16(c.text, c.text + std::char_traits<char>::length(c.text));
    EXPECT_EQ(wide.nSetFromText(text16.c_str()), c.flags) << c.text;
    EXPECT_EQ(narrow.nGetPrecision(), c.precision) << c.text;
    if (!c.value) continue;
    EXPECT_EQ(DecimalToText(narrow), c.value) << c.text;
    EXPECT_EQ(DecimalToText(wide), c.value) << c.text;
  }
  CDecimal none;
  EXPECT_EQ(none.nSetFromText(static_cast<const char*>(nullptr)), 0);
  EXPECT_EQ(DecimalToText(none), "0");
}

}  // namespace
