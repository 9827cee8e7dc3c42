/*
 * Covers decimal arithmetic, comparison, integer conversion, the serialized form and the factory
 * that hands out pooled decimals. Arithmetic writes its result through a pointer and returns
 * flags, while the factory helpers return new objects that the caller has to release. The last
 * test reaches the same objects through a table of functions on untyped pointers, which must be
 * bound before use.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/values/NumericLink.h"
#include "vm/types/numeric/DecimalFactory.h"
#include "vm/types/numeric/DecimalText.h"

namespace {

// A decimal number from text such as "-12.50" (scale = decimals written).
CDecimal Make(const char* pText) {
  CDecimal n;
  n.nSetFromText(pText);
  return n;
}

std::string Text(const CDecimal& n) { return DecimalToText(n); }

TEST(DecimalArithmetic, ResultsAndFlags) {
  const std::string k38Nines(38, '9');
  // Results are limited by 127 bits, about 1.7 × 10^38, so 10^38 + 1 still keeps its decimal in
  // the fifth row, while a sum near 2 × 10^38 loses one. Dropped digits round toward minus
  // infinity, which is why -1/3 ends in 4. The remainder takes the sign of the dividend and is
  // worked out on the integer parts: 7.9 % 2.5 becomes 7 % 2, which is 1, with the inexact flag.
  const struct {
    char op;
    const char* a;
    const char* b;
    const char* pResult;
    int nFlags;
  } cases[] = {
      {'+', "1", "0.1", "1.1", 0},
      {'+', "-2.5", "0.25", "-2.25", 0},
      {'-', "1", "0.001", "0.999", 0},
      {'-', "-1.5", "-1.5", "0.0", 0},
      {'+', "9999999999999999999999999999999999999.5", "0.6", "10000000000000000000000000000000000000.1", 0},
      // 39 digits: the last decimal goes
      {'+', "9999999999999999999999999999999999999.5", "9999999999999999999999999999999999999.6",
       "19999999999999999999999999999999999999", 1},
      {'+', "99999999999999999999999999999999999.999", "99999999999999999999999999999999999.999",
       "199999999999999999999999999999999999.99", 1},
      {'*', "1.5", "-2.25", "-3.375", 0},
      {'*', "0", "5.5", "0", 0},
      {'/', "1", "3", "0.3333333333333333333333333333333333333", 1},
      {'/', "-1", "3", "-0.3333333333333333333333333333333333334", 1},
      // 3 × 10^38 passes 127 bits: the normalisation drops 3 digits
      {'/', "7.5", "2.5", "3.00000000000000000000000000000000000", 0},
      {'/', "5", "0", "", 4},
      {'%', "-7", "2", "-1", 0},
      {'%', "7", "-2", "1", 0},
      {'%', "7.9", "2.5", "1", 1},
      {'%', "7", "0", "", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.op + " " + c.b);
    const CDecimal a = Make(c.a), b = Make(c.b);
    // The 42 is a marker that shows whether an invalid operation touched its result.
    CDecimal r = Make("42");
    const int nFlags = c.op == '+'   ? CDecimal::nAdd(a, b, &r)
                       : c.op == '-' ? CDecimal::nSubtract(a, b, &r)
                       : c.op == '*' ? CDecimal::nMultiply(a, b, &r)
                       : c.op == '/' ? CDecimal::nDivide(a, b, &r)
                                     : CDecimal::nModulo(a, b, &r);
    EXPECT_EQ(nFlags, c.nFlags);
    if (c.nFlags & kDecimalInvalid) {
      EXPECT_EQ(Text(r), "42");  // left unchanged
    } else {
      EXPECT_EQ(Text(r), c.pResult);
      // A product, quotient or remainder with a zero operand is left out of the precision check;
      // sums and differences are held to it even then.
      if (!(a.bIsZero() || b.bIsZero()) || c.op == '+' || c.op == '-') {
        EXPECT_EQ(r.m_nPrecision, 38);
      }
    }
  }
  CDecimal r;
  // The product has about 76 digits and no decimals to give up. Other flags may come with the
  // overflow, so they are masked out.
  EXPECT_EQ(CDecimal::nMultiply(Make(k38Nines.c_str()), Make(k38Nines.c_str()), &r) & kDecimalOverflow, kDecimalOverflow);
  // At scale 0 no decimal can go.
  EXPECT_EQ(CDecimal::nAdd(Make(k38Nines.c_str()), Make(k38Nines.c_str()), &r), kDecimalOverflow);
}

TEST(DecimalCompare, AcrossScalesAndSigns) {
  // The sign of the answer is what counts, and trailing zeros do not: 1.50 equals 1.5.
  EXPECT_EQ(CDecimal::nCompare(Make("1.50"), Make("1.5")), 0);
  EXPECT_LT(CDecimal::nCompare(Make("-0.001"), Make("0")), 0);
  EXPECT_GT(CDecimal::nCompare(Make("2"), Make("1.999999999999999999999999999999999999")), 0);
  EXPECT_LT(CDecimal::nCompare(Make("-3"), Make("-2.5")), 0);
  EXPECT_EQ(CDecimal::nCompare(Make("0.0"), Make("0")), 0);
}

TEST(DecimalConversion, IntegersAndStoredForm) {
  CDecimal n;
  EXPECT_EQ(n.nFromInt64(INT64_MIN), 0);
  int64_t nOut = 0;
  EXPECT_EQ(n.nToInt64(&nOut), kDecimalOverflow);  // the magnitude needs bit 63
  EXPECT_EQ(n.nFromInt64(-1024), 0);
  EXPECT_EQ(n.nToInt64(&nOut), 0);
  EXPECT_EQ(nOut, -1024);
  EXPECT_EQ(Make("-2.75").nToInt64(&nOut), 0);
  EXPECT_EQ(nOut, -2);
  // 2^64 + 5
  EXPECT_EQ(Make("18446744073709551621").nToInt64(&nOut), kDecimalOverflow);

  n = Make("0");
  n.m_nScale = 3;
  EXPECT_EQ(n.nSetInt32(-7), 0);
  EXPECT_EQ(Text(n), "-7.000");

  const CDecimal value = Make("-123456789012345678901234567.890");
  // Byte 0 is the precision, byte 1 the scale, and the two's complement value runs from byte 2 to
  // its sign byte at 17.
  uint8_t stored[kDecimalSerializedSize];
  value.Serialize(stored);
  EXPECT_EQ(stored[0], 30);  // the precision: the 30 digits read
  EXPECT_EQ(stored[1], 3);
  EXPECT_EQ(stored[17], 0xFF);  // sign byte, little-endian
  CDecimal loaded;
  stored[0] = 1;  // the precision becomes the larger of the two bytes
  EXPECT_EQ(loaded.nLoad(stored, sizeof(stored)), 0);
  EXPECT_EQ(Text(loaded), "-123456789012345678901234567.890");
  EXPECT_EQ(loaded.m_nPrecision, 3);
  EXPECT_TRUE(loaded.bIsNegative());
  // One byte short is refused, and the number loaded before stays in place, as the negation below
  // relies on.
  EXPECT_EQ(loaded.nLoad(stored, 17), kDecimalInvalid);
  loaded.nNegate();
  EXPECT_EQ(Text(loaded), "123456789012345678901234567.890");

  CDecimal rescaled = Make("2.555");
  EXPECT_EQ(rescaled.nRescale(38, 2), kDecimalInexact);
  EXPECT_EQ(Text(rescaled), "2.55");
  // Widening adds zeros; the digit dropped by the earlier rescale does not come back.
  EXPECT_EQ(rescaled.nRescale(38, 4), 0);
  EXPECT_EQ(Text(rescaled), "2.5500");
  // The value is measured in bytes: precision 3 gives two bytes, and 1000 fits there although it
  // has four digits.
  EXPECT_EQ(Make("1000").nRescale(3, 0), 0);
  EXPECT_EQ(Make("100000").nRescale(3, 0), kDecimalOverflow);  // 3 bytes exceed 3 digits' 2
}

TEST(DecimalFactory, PoolsCopiesAndHelpers) {
  IDecimalFactory* pFactory = pDecimalFactory();
  // Without a source, the factory gives a zero with the full precision.
  CDecimal* pDefault = pFactory->pCreate(nullptr);
  ASSERT_NE(pDefault, nullptr);
  EXPECT_EQ(pDefault->m_nPrecision, 38);
  EXPECT_TRUE(pDefault->bIsZero());
  const CDecimal source = Make("-4.25");
  CDecimal* pCopy = pFactory->pCreate(&source);
  EXPECT_EQ(Text(*pCopy), "-4.25");
  pFactory->Release(pCopy);
  pFactory->Release(nullptr);
  // More than a page at once.
  CDecimal* many[300];
  for (CDecimal*& p : many) ASSERT_NE(p = pFactory->pCreate(&source), nullptr);
  for (CDecimal* p : many) pFactory->Release(p);
  pFactory->Release(pDefault);

  // 90061001 / 3600000 is 25.0169447222 and so on without end. The kept quotient is slightly too
  // small, so the product lands just below 90061001 and the integer conversion cuts it down.
  CDecimal* pMs = pDecimalFromInt64(90061001);
  CDecimal* pUnit = pDecimalFromInt32(3600000);
  CDecimal* pHours = pDecimalQuotient(*pMs, *pUnit);
  ASSERT_NE(pHours, nullptr);
  CDecimal* pBack = pDecimalProduct(*pHours, *pUnit);
  int64_t n = 0;
  EXPECT_EQ(pBack->nToInt64(&n), 0);
  EXPECT_EQ(n, 90061000);  // the quotient keeps 37 decimals: 1 ms is lost by the truncation
  CDecimal* pZero = pDecimalFromInt32(0);
  // Division by zero is reported as a null pointer here, since the helper has no flags to return.
  EXPECT_EQ(pDecimalQuotient(*pMs, *pZero), nullptr);
  for (CDecimal* p : {pMs, pUnit, pHours, pBack, pZero}) pFactory->Release(p);
}

TEST(DecimalFactory, BindsTypedValues) {
  // Fills the link that BoundNumerics returns, so it has to come before the calls through it.
  BindDecimalFactoryToValues();
  const SNumericLink& link = BoundNumerics();
  const CDecimal source = Make("-1.5");
  void* p = link.pCreate(&source);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(link.bIsNegative(p));
  uint8_t stored[kDecimalSerializedSize];
  link.Store(p, stored);
  // Byte 1 is the scale, so the link's Store writes the serialized form: one decimal for -1.5.
  EXPECT_EQ(stored[1], 1);
  link.Release(p);
}

}  // namespace
