/*
 * Drives the CNumeric arithmetic, comparison, conversion and pooling calls with values built from
 * decimal text. Make turns text into a scaled 128-bit value by way of SWide, and Text turns the
 * value back, so expectations compare digits and scale together instead of raw words. The
 * arithmetic calls return a flag word and write through a result pointer, and both are checked.
 * Objects from the factory belong to the caller and go back through Release, and the typed-value
 * link works on the same objects as void pointers once it has been bound.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/values/NumericLink.h"
#include "vm/types/numeric/NumericFactory.h"
#include "vm/types/numeric/WideInteger.h"

namespace {

// A numeric from decimal text such as "-12.50" (scale = decimals written).
CNumeric Make(const char* pText) {
  CNumeric n;
  const bool bNegative = *pText == '-';
  if (bNegative) ++pText;
  SWide v;
  // -1 means that no point has been seen yet, so digits before it do not count as decimals.
  // "12.50" ends with the value 1250 and scale 2, while "42" stays at -1 and is stored with scale
  // 0.
  int32_t nScale = -1;
  for (; *pText; ++pText) {
    if (*pText == '.') {
      nScale = 0;
      continue;
    }
    // The multiplication has to precede the addition: for "12.5" the value runs 1, 12, 125. A
    // character other than a digit or the point is not rejected, so the texts must be well formed.
    v.bMultiplySmall(10);
    SWide digit;
    digit.w[0] = static_cast<uint32_t>(*pText - '0');
    v.nAdd(digit);
    if (nScale >= 0) ++nScale;
  }
  // The digits are gathered as a magnitude and negated once at the end, before the narrowing to
  // 128 bits.
  if (bNegative) v.Negate();
  v.To128(n.m_value);
  n.m_nScale = nScale < 0 ? 0 : nScale;
  return n;
}

// Works on the magnitude and puts the sign back last, because the digits come from the remainders
// of repeated division by 10, lowest digit first. Zero still gives one digit, as the loop body
// runs before its test.
std::string Text(const CNumeric& n) {
  SWide v = SWide::From128(n.m_value);
  const bool bNegative = v.bIsNegative();
  if (bNegative) v.Negate();
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + v.nDivideSmall(10)));
  } while (!v.bIsZero());
  while (static_cast<int32_t>(digits.size()) <= n.m_nScale) digits.insert(digits.begin(), '0');
  // The padding has left at least one digit before the point. For the value 5 with scale 2 the
  // digits become "005" and then "0.05".
  if (n.m_nScale > 0) digits.insert(digits.end() - n.m_nScale, '.');
  return (bNegative ? "-" : "") + digits;
}

TEST(NumericArithmetic, ResultsAndFlags) {
  const std::string k38Nines(38, '9');
  // Operands and results are texts, so the expected scale is part of each row: "-1.5" minus "-1.5"
  // must give "0.0", not "0". Rows with flag 4 have no result text. In the row 7.9 % 2.5 the
  // answer 1 is what 7 % 2 leaves once the decimals are cut, and flag 1 reports that loss.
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
      {'+', "170141183460469231731687303715884105.727", "0.001", "170141183460469231731687303715884105.72", 1},
      {'+', "170141183460469231731687303715884105727", "1", "-170141183460469231731687303715884105728", 2},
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
    const CNumeric a = Make(c.a), b = Make(c.b);
    // A recognisable value is placed in the result first, so that a refused operation can be shown
    // not to have written to it.
    CNumeric r = Make("42");
    const int nFlags = c.op == '+'   ? nNumericAdd(a, b, &r)
                       : c.op == '-' ? nNumericSubtract(a, b, &r)
                       : c.op == '*' ? nNumericMultiply(a, b, &r)
                       : c.op == '/' ? nNumericDivide(a, b, &r)
                                     : nNumericModulo(a, b, &r);
    EXPECT_EQ(nFlags, c.nFlags);
    if (c.nFlags & kNumericInvalid) {
      EXPECT_EQ(Text(r), "42");  // left unchanged
    } else {
      EXPECT_EQ(Text(r), c.pResult);
      // Multiplication, division and modulo with a zero operand are exempt from the precision
      // check; addition and subtraction must report 38 even then.
      if (!(a.bIsZero() || b.bIsZero()) || c.op == '+' || c.op == '-') EXPECT_EQ(r.m_nPrecision, 38);
    }
  }
  CNumeric r;
  // The product is close to 10^76, far beyond 128 bits. Masking the flags leaves open whether
  // others are set beside the overflow.
  EXPECT_EQ(nNumericMultiply(Make(k38Nines.c_str()), Make(k38Nines.c_str()), &r) & kNumericOverflow, kNumericOverflow);
}

TEST(NumericCompare, AcrossScalesAndSigns) {
  // The stored integers differ, 150 with scale 2 against 15 with scale 1, so the comparison has to
  // bring both to one scale first.
  EXPECT_EQ(nCompareNumeric(Make("1.50"), Make("1.5")), 0);
  EXPECT_LT(nCompareNumeric(Make("-0.001"), Make("0")), 0);
  EXPECT_GT(nCompareNumeric(Make("2"), Make("1.999999999999999999999999999999999999")), 0);
  EXPECT_LT(nCompareNumeric(Make("-3"), Make("-2.5")), 0);
  EXPECT_EQ(nCompareNumeric(Make("0.0"), Make("0")), 0);
}

TEST(NumericConversion, IntegersAndStoredForm) {
  CNumeric n;
  // The smallest 64-bit integer can be taken in but not read back, so the two directions do not
  // have the same range.
  EXPECT_EQ(n.nFromInt64(INT64_MIN), 0);
  int64_t nOut = 0;
  EXPECT_EQ(n.nToInt64(&nOut), kNumericOverflow);  // the magnitude needs bit 63
  EXPECT_EQ(n.nFromInt64(-1024), 0);
  EXPECT_EQ(n.nToInt64(&nOut), 0);
  EXPECT_EQ(nOut, -1024);
  // Decimals are cut towards zero without any flag: -2.75 gives -2, where rounding down would give
  // -3.
  EXPECT_EQ(Make("-2.75").nToInt64(&nOut), 0);
  EXPECT_EQ(nOut, -2);
  // 2^64 + 5
  EXPECT_EQ(Make("18446744073709551621").nToInt64(&nOut), kNumericOverflow);

  n = Make("0");
  n.m_nScale = 3;
  // The scale set beforehand survives the assignment: -7 is held as -7000 with scale 3.
  EXPECT_EQ(n.nSetInt32(-7), 0);
  EXPECT_EQ(Text(n), "-7.000");

  const CNumeric value = Make("-123456789012345678901234567.890");
  uint8_t stored[kNumericSerializedSize];
  value.Serialize(stored);
  // Byte 0 holds the precision and byte 1 the scale. The 16 bytes of the value follow, so its
  // highest byte, which shows the sign, is at index 17.
  EXPECT_EQ(stored[0], 38);
  EXPECT_EQ(stored[1], 3);
  EXPECT_EQ(stored[17], 0xFF);  // sign byte, little-endian
  CNumeric loaded;
  stored[0] = 1;  // the precision becomes the larger of the two bytes
  EXPECT_EQ(loaded.nLoad(stored, sizeof(stored)), 0);
  EXPECT_EQ(Text(loaded), "-123456789012345678901234567.890");
  // With 1 written over the precision and 3 as the scale, the larger one, 3, wins. The value has
  // far more digits than that and is still loaded whole.
  EXPECT_EQ(loaded.m_nPrecision, 3);
  EXPECT_TRUE(loaded.bIsNegative());
  // 17 bytes stop just short of the sign byte. The refused load leaves the earlier value in place,
  // which the negation below relies on.
  EXPECT_EQ(loaded.nLoad(stored, 17), kNumericInvalid);
  loaded.nNegate();
  EXPECT_EQ(Text(loaded), "123456789012345678901234567.890");

  CNumeric rescaled = Make("2.555");
  // Lowering the scale cuts digits, so 2.555 becomes 2.55 and not 2.56. Raising it afterwards
  // appends zeros and is exact, but the lost digit does not return.
  EXPECT_EQ(rescaled.nRescale(38, 2), kNumericInexact);
  EXPECT_EQ(Text(rescaled), "2.55");
  EXPECT_EQ(rescaled.nRescale(38, 4), 0);
  EXPECT_EQ(Text(rescaled), "2.5500");
  // The limit is checked by bytes, not by digits: 1000 has four digits but fits the 2 bytes that
  // 999 needs, so precision 3 accepts it.
  EXPECT_EQ(Make("1000").nRescale(3, 0), 0);
  EXPECT_EQ(Make("100000").nRescale(3, 0), kNumericOverflow);  // 3 bytes exceed 3 digits' 2
}

TEST(NumericFactory, PoolsCopiesAndHelpers) {
  INumericFactory* pFactory = pNumericFactory();
  CNumeric* pDefault = pFactory->pCreate(nullptr);
  ASSERT_NE(pDefault, nullptr);
  EXPECT_EQ(pDefault->m_nPrecision, 38);
  EXPECT_TRUE(pDefault->bIsZero());
  const CNumeric source = Make("-4.25");
  CNumeric* pCopy = pFactory->pCreate(&source);
  EXPECT_EQ(Text(*pCopy), "-4.25");
  pFactory->Release(pCopy);
  pFactory->Release(nullptr);
  // More than a page at once.
  CNumeric* many[300];
  // All 300 objects are held at the same time, so none of the requests can be met from a released
  // one of this batch.
  for (CNumeric*& p : many) ASSERT_NE(p = pFactory->pCreate(&source), nullptr);
  for (CNumeric* p : many) pFactory->Release(p);
  pFactory->Release(pDefault);

  CNumeric* pMs = pNumericFromInt64(90061001);
  CNumeric* pUnit = pNumericFromInt32(3600000);
  // 90061001 / 3600000 is 25.0169447222... without end, so the product falls just below 90061001
  // and its conversion to an integer cuts it to 90061000.
  CNumeric* pHours = pNumericQuotient(*pMs, *pUnit);
  ASSERT_NE(pHours, nullptr);
  CNumeric* pBack = pNumericProduct(*pHours, *pUnit);
  int64_t n = 0;
  EXPECT_EQ(nNumericToInt64(*pBack, &n), 0);
  EXPECT_EQ(n, 90061000);  // the quotient keeps 37 decimals: 1 ms is lost by the truncation
  CNumeric* pZero = pNumericFromInt32(0);
  // Division by zero gives no object at all, so callers must test the pointer before using it.
  EXPECT_EQ(pNumericQuotient(*pMs, *pZero), nullptr);
  for (CNumeric* p : {pMs, pUnit, pHours, pBack, pZero}) pFactory->Release(p);
}

TEST(NumericFactory, BindsTypedValues) {
  // The binding has to come before the link's functions are called. From here the test handles the
  // numeric only through void pointers, as the link does.
  BindNumericFactoryToValues();
  const SNumericLink& link = BoundNumerics();
  const CNumeric source = Make("-1.5");
  void* p = link.pCreate(&source);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(link.bIsNegative(p));
  uint8_t stored[kNumericSerializedSize];
  link.Store(p, stored);
  // Byte 1 is the scale, 1 for "-1.5".
  EXPECT_EQ(stored[1], 1);
  link.Release(p);
}

}  // namespace
