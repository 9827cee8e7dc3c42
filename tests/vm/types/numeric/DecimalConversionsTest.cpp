/*
 * Pins down how a decimal is rounded and how it converts to and from integers, binary reals and
 * the 96-bit OLE form. Each conversion reports through flags, with 0 for success, and the tables
 * pair the flags with the resulting text. Several tests set the public precision or scale by hand
 * first, because later calls work from whatever those fields hold.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "vm/types/numeric/Decimal.h"
#include "vm/types/numeric/DecimalText.h"

namespace {

// The scale becomes the number of decimals written, so "2.000" and "2" start from different
// scales. The reader's flags are dropped here.
CDecimal Make(const char* pText) {
  CDecimal n;
  n.nSetFromText(pText);
  return n;
}

TEST(DecimalRounding, ModesFloorFractionAndAbs) {
  // The directed modes look at all dropped digits, so 2.001 goes up to 3, while dropping the zeros
  // of 2.000 is exact and gives no flag. A negative number of decimals acts like 0.
  const struct {
    const char* pValue;
    int32_t nDecimals;
    EDecimalRounding mode;
    const char* pResult;
    int nFlags;
  } cases[] = {
      {"2.5", 0, kRoundHalfAwayFromZero, "3", kDecimalInexact},
      {"-2.5", 0, kRoundHalfAwayFromZero, "-3", kDecimalInexact},
      {"2.5", 0, kRoundTowardMinusInfinity, "2", kDecimalInexact},
      {"-2.5", 0, kRoundTowardMinusInfinity, "-3", kDecimalInexact},
      {"2.5", 0, kRoundTowardPlusInfinity, "3", kDecimalInexact},
      {"-2.5", 0, kRoundTowardPlusInfinity, "-2", kDecimalInexact},
      {"2.449", 1, kRoundHalfAwayFromZero, "2.4", kDecimalInexact},  // decided by the first dropped digit
      {"2.001", 0, kRoundTowardPlusInfinity, "3", kDecimalInexact},
      {"2.000", 1, kRoundTowardPlusInfinity, "2.0", 0},
      {"1.25", 2, kRoundHalfAwayFromZero, "1.25", 0},  // nothing to drop
      {"1.25", -1, kRoundHalfAwayFromZero, "1", kDecimalInexact},
      {"0.99999999999999999999999999999999999999", 0, kRoundHalfAwayFromZero, "1", kDecimalInexact},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pValue) + " to " + std::to_string(c.nDecimals));
    CDecimal n = Make(c.pValue);
    EXPECT_EQ(n.nRoundMode(c.nDecimals, c.mode), c.nFlags);
    EXPECT_EQ(DecimalToText(n), c.pResult);
  }
  CDecimal n = Make("-2.5");
  EXPECT_EQ(n.nFloor(), kDecimalInexact);
  EXPECT_EQ(DecimalToText(n), "-3");
  // The fraction carries no sign: -2.5 and 2.5 both give 0.5.
  n = Make("-2.5");
  EXPECT_EQ(n.nFraction(), 0);
  EXPECT_EQ(DecimalToText(n), "0.5");
  n = Make("2.5");
  n.nFraction();
  EXPECT_EQ(DecimalToText(n), "0.5");
  n = Make("-7.25");
  EXPECT_EQ(n.nAbs(), 0);
  EXPECT_EQ(DecimalToText(n), "7.25");
  // Rounding raises the precision to the number of decimals asked for but does not lower it: 2
  // stays 2 for no decimals, 1 becomes 5 for five.
  n = Make("1.5");
  n.m_nPrecision = 2;
  n.nRound(0);
  EXPECT_EQ(n.nGetPrecision(), 2);
  n.m_nPrecision = 1;
  n.nRound(5);
  EXPECT_EQ(n.nGetPrecision(), 5);
}

TEST(DecimalConversion, IntegersInAndOut) {
  // Decimals are cut toward zero without a flag, so -2.75 gives -2. The unsigned conversion calls
  // a negative number invalid, not an overflow.
  const struct {
    const char* pValue;
    int nInt32Flags;
    int32_t nInt32;
    int nInt64Flags;
    int nUInt64Flags;
  } cases[] = {
      {"1024", 0, 1024, 0, 0},
      {"-2.75", 0, -2, 0, kDecimalInvalid},
      {"2147483647", 0, 2147483647, 0, 0},
      {"2147483648", kDecimalOverflow, 0, 0, 0},
      {"-2147483648", kDecimalOverflow, 0, 0, kDecimalInvalid},  // the magnitude needs bit 31
      {"4294967296", kDecimalOverflow, 0, 0, 0},
      {"18446744073709551615", kDecimalOverflow, -1, kDecimalOverflow, 0},
      {"18446744073709551621", kDecimalOverflow, 5, kDecimalOverflow, kDecimalOverflow},  // 2^64 + 5
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pValue);
    const CDecimal n = Make(c.pValue);
    int32_t n32 = 0;
    int64_t n64 = 0;
    uint64_t u64 = 0;
    EXPECT_EQ(n.nToInt32(&n32), c.nInt32Flags);
    // The number is compared only where the conversion succeeds; the nInt32 entries of overflowing
    // rows take no part.
    if (c.nInt32Flags == 0) {
      EXPECT_EQ(n32, c.nInt32);
    }
    EXPECT_EQ(n.nToInt64(&n64), c.nInt64Flags);
    EXPECT_EQ(n.nToUInt64(&u64), c.nUInt64Flags);
  }
  uint64_t u64 = 0;
  EXPECT_EQ(Make("18446744073709551615").nToUInt64(&u64), 0);
  EXPECT_EQ(u64, UINT64_MAX);

  CDecimal n;
  EXPECT_EQ(n.nFromInt32(-1000), 0);
  EXPECT_EQ(n.nGetPrecision(), 5);  // 2 significant bytes hold 4 digits, plus 1
  EXPECT_EQ(n.nFromUInt32(4294967295u), 0);
  EXPECT_EQ(DecimalToText(n), "4294967295");
  // The nSet calls keep the scale already in the object, so 2 decimals appear after the integer.
  // At scale 38 the 19 digits of INT64_MIN would need 57 digits, hence the overflow.
  n.m_nScale = 2;
  EXPECT_EQ(n.nSetUInt64(UINT64_MAX), 0);
  EXPECT_EQ(DecimalToText(n), "18446744073709551615.00");
  n.m_nScale = 38;
  EXPECT_EQ(n.nSetInt64(INT64_MIN), kDecimalOverflow);
  n.m_nScale = 1;
  EXPECT_EQ(n.nSetInt32(-7), 0);
  EXPECT_EQ(DecimalToText(n), "-7.0");
}

TEST(DecimalConversion, RealsAndTheOleForm) {
  double d = 0;
  EXPECT_EQ(Make("-1.25").nToDouble(&d), 0);
  EXPECT_EQ(d, -1.25);
  // A result of 0 does not mean that the double equals the decimal exactly: 0.1 has no exact
  // binary form. The 17 digits of the last value do raise the inexact flag.
  EXPECT_EQ(Make("0.1").nToDouble(&d), 0);
  EXPECT_EQ(d, 0.1);  // the nearest double
  EXPECT_EQ(Make("1.2345678901234567").nToDouble(&d), kDecimalInexact);
  float f = 0;
  EXPECT_EQ(Make("3.5").nToFloat(&f), 0);
  EXPECT_EQ(f, 3.5f);

  uint32_t nLow = 0, nMiddle = 0, nHigh = 0;
  bool bNegative = false;
  int32_t nScale = 0;
  // Without its point the number is 2^96 - 1, the largest magnitude three 32-bit parts can hold;
  // sign and scale travel separately. One more, below, overflows.
  EXPECT_EQ(Make("-79228162514264337593543950.335").nToOleDecimal(&nLow, &nMiddle, &nHigh, &bNegative, &nScale), 0);
  EXPECT_EQ(nLow, 0xffffffffu);
  EXPECT_EQ(nMiddle, 0xffffffffu);
  EXPECT_EQ(nHigh, 0xffffffffu);
  EXPECT_TRUE(bNegative);
  EXPECT_EQ(nScale, 3);
  EXPECT_EQ(Make("79228162514264337593543950336").nToOleDecimal(&nLow, &nMiddle, &nHigh, &bNegative, &nScale),
            kDecimalOverflow);
}

TEST(DecimalConversion, AssignKeepsThePrecisionAtLeastTheScale) {
  CDecimal source = Make("12.345");
  // Precision 1 with scale 3 is an inconsistent pair, which Assign mends in the target by taking
  // the larger of the two.
  source.m_nPrecision = 1;
  CDecimal target;
  target.Assign(source);
  EXPECT_EQ(target.nGetPrecision(), 3);
  EXPECT_EQ(target.nGetScale(), 3);
  EXPECT_EQ(DecimalToText(target), "12.345");
}

}  // namespace
