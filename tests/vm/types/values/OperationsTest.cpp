// Comparison, text matching, arithmetic, negation and logic on (data, type)
// operands.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "common/strings/CRefString.h"
#include "vm/types/numeric/DecimalFactory.h"
#include "vm/types/numeric/DecimalText.h"
#include "vm/types/values/ValueExports.h"

namespace {

// The length comes from strlen, so the text ends at its first zero byte. Tests pass the address of
// the returned holder together with code 19, and holders made by Wide with code 16.
CRefString Ansi(const char* text) {
  CRefString s;
  s.nAssignAnsi(text, int32_t(std::strlen(text)));
  return s;
}
CRefString Wide(const char16_t* text) {
  CRefString s;
  s.nAssignWideZ(text);
  return s;
}

// The operands differ by 5e-7, so they are equal within the tolerance and still b is greater than
// a. The three-way comparison follows the tolerance and gives 0, which means that "equal" and
// "greater" may both hold for one pair.
TEST(Comparison, RealsWithinTheTolerance) {
  double a = 1.0, b = 1.0 + 5e-7;
  int32_t r = -9;
  EXPECT_EQ(nEgalite(&a, 12, &b, 12, &r, nullptr), 0);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(nSuperieur(&b, 12, &a, 12, &r, nullptr), 0);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(nComparaison(&a, 12, &b, 12, &r, nullptr), 0);
  EXPECT_EQ(r, 0);
}

// A single and a double compare alike in both operand orders: equality
// within the tolerance, order strictly.
TEST(Comparison, MixedRealWidthsInBothOrders) {
  struct Case {
    float single;
    double real;
    // One expected value serves two calls: single above real and real below single must agree.
    int32_t equal, singleAbove;
  } cases[] = {
      {3.0e38f, 1e39, 0, 0},    // the double is beyond every single
      {0.1f, 0.1, 1, 1},        // the single's rounding lies within the tolerance, above the double
      {2.5f, 2.4999, 0, 1},
      {-1.0f, -1.0000001, 1, 1},
  };
  // The start value -9 is no possible answer. In the row 2.5 against 2.4999 the gap of 1e-4 is
  // outside the tolerance, while -1.0 against -1.0000001 is inside it and yet strictly above.
  for (const Case& c : cases) {
    int32_t r = -9;
    EXPECT_EQ(nEgalite(&c.single, 11, &c.real, 12, &r, nullptr), 0);
    EXPECT_EQ(r, c.equal) << c.single << " = " << c.real;
    EXPECT_EQ(nEgalite(&c.real, 12, &c.single, 11, &r, nullptr), 0);
    EXPECT_EQ(r, c.equal) << c.real << " = " << c.single;
    EXPECT_EQ(nSuperieur(&c.single, 11, &c.real, 12, &r, nullptr), 0);
    EXPECT_EQ(r, c.singleAbove) << c.single << " > " << c.real;
    EXPECT_EQ(nInferieur(&c.real, 12, &c.single, 11, &r, nullptr), 0);
    EXPECT_EQ(r, c.singleAbove) << c.real << " < " << c.single;
  }
}

TEST(Comparison, NumbersAgainstTextsCompareAsText) {
  int32_t ten = 10, r = 0;
  uint32_t report = 0;
  CRefString nine = Ansi("9");
  // As numbers 10 is above 9, but as texts "10" comes before "9" because the first characters
  // decide, hence the answer 1.
  EXPECT_EQ(nInferieur(&ten, 8, &nine, 19, &r, &report), 0);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(report, 0u);  // bits mark conversions that warned or failed
  CRefString wideTen = Wide(u"10");
  EXPECT_EQ(nEgalite(&ten, 8, &wideTen, 16, &r, nullptr), 0);
  EXPECT_EQ(r, 1);
}

TEST(Comparison, RefusedPairsAndFlaggedCodes) {
  int32_t a = 1, b = 1, r = 0;
  // Code 0 has no comparison rule, which gives 106. In the next call bit 0x100 sits on top of code
  // 8: the pair itself is allowed, so the refusal has another code, 104.
  EXPECT_EQ(nEgalite(&a, 0, &b, 8, &r, nullptr), 106);
  EXPECT_EQ(nEgalite(&a, 0x108, &b, 8, &r, nullptr), 104);  // a Null operand
  EXPECT_EQ(bCanCompare(0, 8), 0);
}

TEST(Comparison, MixedSignedness) {
  uint64_t big = UINT64_MAX;
  int32_t minusOne = -1, r = 0;
  uint32_t report = 0;
  // Result 1 means computed with a warning. Taken as unsigned, -1 becomes UINT64_MAX, the same
  // value as big, so "greater" is false. Bit 2 of the report belongs to the right operand, which
  // is the converted one in both calls.
  EXPECT_EQ(nSuperieur(&big, 5, &minusOne, 8, &r, &report), 1);  // -1 taken as unsigned, with a warning
  EXPECT_EQ(r, 0);
  EXPECT_EQ(report, 2u);
  // Cleared so that the 2 expected next cannot be left over from the call before.
  report = 0;
  EXPECT_EQ(nInferieur(&minusOne, 8, &big, 5, &r, &report), 1);  // both signed: big overflows
  EXPECT_EQ(r, 0);
  EXPECT_EQ(report, 2u);
  int64_t negative = -1;
  // With a 64-bit signed operand no conversion is needed that could warn: the result is 0 and -1
  // is correctly below big.
  EXPECT_EQ(nInferieur(&negative, 9, &big, 5, &r, nullptr), 0);
  EXPECT_EQ(r, 1);
}

// A signed 64-bit value against an unsigned one, in both orders: a negative
// signed value, or an unsigned one of 2^63 or more, is the smaller (or the
// larger) side; below 2^63 the two compare as signed values.
TEST(Comparison, SignedAgainstUnsignedAtTheSignBoundary) {
  constexpr int64_t kMax = INT64_MAX;
  constexpr uint64_t kTop = uint64_t(1) << 63;
  struct Case {
    int64_t signedValue;
    uint64_t unsignedValue;
    int32_t order;  // signed against unsigned
  } cases[] = {
      {kMax, kTop - 1, 0},
      {kMax, kTop, -1},
      {kMax, UINT64_MAX, -1},
      {kMax - 1, kTop - 1, -1},
      {INT64_MIN, kTop, -1},
      {-1, 0, -1},
      {0, 0, 0},
      {1, 0, 1},
  };
  // All expectations derive from order: equality is order == 0, and swapping the operands negates
  // it. The calls use ASSERT so that no result of a failed call is judged.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.signedValue) + " against " + std::to_string(c.unsignedValue));
    int32_t r = -9;
    ASSERT_EQ(nComparaison(&c.signedValue, 9, &c.unsignedValue, 5, &r, nullptr), 0);
    // Reduced to its sign, because the comparison promises a negative, zero or positive number and
    // not exactly -1 or 1.
    EXPECT_EQ(r < 0 ? -1 : (r > 0 ? 1 : 0), c.order);
    ASSERT_EQ(nComparaison(&c.unsignedValue, 5, &c.signedValue, 9, &r, nullptr), 0);
    EXPECT_EQ(r < 0 ? -1 : (r > 0 ? 1 : 0), -c.order);
    ASSERT_EQ(nEgalite(&c.signedValue, 9, &c.unsignedValue, 5, &r, nullptr), 0);
    EXPECT_EQ(r, c.order == 0);
    ASSERT_EQ(nEgalite(&c.unsignedValue, 5, &c.signedValue, 9, &r, nullptr), 0);
    EXPECT_EQ(r, c.order == 0);
    ASSERT_EQ(nInferieur(&c.signedValue, 9, &c.unsignedValue, 5, &r, nullptr), 0);
    EXPECT_EQ(r, c.order < 0);
    ASSERT_EQ(nSuperieur(&c.signedValue, 9, &c.unsignedValue, 5, &r, nullptr), 0);
    EXPECT_EQ(r, c.order > 0);
    ASSERT_EQ(nSuperieur(&c.unsignedValue, 5, &c.signedValue, 9, &r, nullptr), 0);
    EXPECT_EQ(r, c.order < 0);
  }
}

TEST(Comparison, DateTextsAgainstDateTimes) {
  // 45,000,000 ms is 12:30, so the equalities below hold although the date-time is not at
  // midnight.
  struct { uint8_t day, month; uint16_t year; uint32_t ms; } dt{23, 2, 2015, 45000000};
  const char16_t date[] = u"20150223";
  int32_t r = 0;
  // Type 24 is passed as the address of its characters, whereas type 16 is passed as the address
  // of a CRefString.
  EXPECT_EQ(nEgalite(date, 24, &dt, 26, &r, nullptr), 0);
  EXPECT_EQ(r, 1);
  CRefString year = Wide(u"2015");
  // A text with a year alone is compared by the year alone, so "2015" equals a day in February
  // 2015, and "2016" further down is later.
  EXPECT_EQ(nEgalite(&year, 16, &dt, 26, &r, nullptr), 0);
  EXPECT_EQ(r, 1);
  CRefString later = Wide(u"2016");
  EXPECT_EQ(nComparaison(&dt, 26, &later, 16, &r, nullptr), 0);
  EXPECT_LT(r, 0);
}

// All the matching functions share this signature, so one loop can drive them; the two arguments
// before the end are the result and the flags, followed by the report.
struct MatchCase {
  int32_t (*fn)(const void*, uint32_t, const void*, uint32_t, int32_t*, uint32_t, uint32_t*) noexcept;
  const char* name;
  const char16_t* text;
  const char16_t* pattern;
  int32_t expected;
};

TEST(TextMatching, EveryStrengthOnWideAndAnsiTexts) {
  // The strengths build up: the plain tests respect case, the almost and loose ones ignore case
  // and outer spaces, and the very loose ones also pass over accents and the hyphen of "El-an". A
  // text that is too short fails at each strength tried, and an empty pattern is contained in any
  // text.
  const MatchCase kCases[] = {
      {nContientEx, "contains", u"abc", u"", 1},
      {nContientEx, "contains", u"abcd", u"bc", 1},
      {nContientEx, "contains", u"abcd", u"BC", 0},
      {nCommenceParEx, "starts", u"ab", u"abc", 0},
      {nCommenceParEx, "starts", u"abc", u"ab", 1},
      {nTermineParEx, "ends", u"abc", u"bc", 1},
      {nPresqueEgalEx, "almost", u"  Elan ", u"elan", 1},
      {nPresqueEgalEx, "almost", u"ab", u"abc", 0},
      {nCommenceParSoupleEx, "starts loose", u" Abc d", u"ab", 1},
      {nContientSoupleEx, "contains loose", u"xxABCxx", u" abc ", 1},
      {nTermineParSoupleEx, "ends loose", u"xxABC  ", u"abc", 1},
      {nSoupleEgalEx, "very loose", u"El-an", u"ELAN", 1},
      {nCommenceParTresSoupleEx, "starts very loose", u"\u00c9lan vital", u"ela", 1},
      {nContientTresSoupleEx, "contains very loose", u"un \u00e9lan", u"ELAN", 1},
      {nTermineParTresSoupleEx, "ends very loose", u"un \u00e9lan", u"lAn", 1},
      {nTermineParTresSoupleEx, "ends very loose", u"an", u"elan", 0},
  };
  for (const MatchCase& c : kCases) {
    CRefString text = Wide(c.text), pattern = Wide(c.pattern);
    int32_t r = -1;
    EXPECT_EQ(c.fn(&text, 16, &pattern, 16, &r, 0, nullptr), 0) << c.name;
    EXPECT_EQ(r, c.expected) << c.name << " wide";
    // The same texts in 8-bit form (code page 1252 holds every character here).
    std::string a, b;
    for (const char16_t* p = c.text; *p; ++p) a += char(*p);
    for (const char16_t* p = c.pattern; *p; ++p) b += char(*p);
    CRefString ansiText = Ansi(a.c_str()), ansiPattern = Ansi(b.c_str());
    // Set back to -1, or the answer of the wide call could pass for that of the 8-bit call.
    r = -1;
    EXPECT_EQ(c.fn(&ansiText, 19, &ansiPattern, 19, &r, 0, nullptr), 0) << c.name;
    EXPECT_EQ(r, c.expected) << c.name << " 8-bit";
  }
  int32_t n = 1, r = 0;
  EXPECT_EQ(nContientEx(&n, 8, &n, 8, &r, 0, nullptr), 105);  // not texts
}

// Room for any result the operations write here, aligned for 64-bit values and pointers. The type
// written beside it tells how the bytes are to be read, and whoever receives a text or a decimal
// in it must release that by hand.
struct Result {
  alignas(8) uint8_t data[24] = {};
  uint16_t type = 0;
  // Type 8 fills four bytes only, so reading eight would mix in what an earlier result left
  // behind. Copying with memcpy avoids reading the byte array through a pointer of another type.
  int64_t Int() const {
    if (type == 8) { int32_t v; std::memcpy(&v, data, 4); return v; }
    int64_t v; std::memcpy(&v, data, 8); return v;
  }
  double Real() const { double v; std::memcpy(&v, data, 8); return v; }
};

TEST(Arithmetic, IntegersWidenAndDivideAsReals) {
  int32_t max = INT32_MAX, one = 1, minusFive = -5, three = 3, t = 1, seven = 7, two = 2, minusSeven = -7, zero = 0;
  Result r;
  // The type follows the value: 2147483647 + 1 does not fit 32 bits and comes back as type 9,
  // while -5 + 3 fits and stays type 8.
  EXPECT_EQ(nAddition(&max, 8, &one, 8, r.data, &r.type, nullptr), 0);
  EXPECT_EQ(r.type, 9);
  EXPECT_EQ(r.Int(), 2147483648LL);
  EXPECT_EQ(nAddition(&minusFive, 8, &three, 8, r.data, &r.type, nullptr), 0);
  EXPECT_EQ(r.type, 8);
  EXPECT_EQ(r.Int(), -2);
  EXPECT_EQ(nAddition(&t, 1, &t, 1, r.data, &r.type, nullptr), 0);
  EXPECT_EQ(r.Int(), 2);
  // Code 1 is refused on the left of a subtraction but accepted on the right in the next call.
  EXPECT_EQ(nSoustraction(&t, 1, &one, 8, r.data, &r.type, nullptr), 106);
  EXPECT_EQ(nSoustraction(&one, 8, &t, 1, r.data, &r.type, nullptr), 0);
  EXPECT_EQ(nDivision(&seven, 8, &two, 8, r.data, &r.type, nullptr), 0);
  EXPECT_EQ(r.type, 12);
  EXPECT_EQ(r.Real(), 3.5);
  EXPECT_EQ(nModulo(&seven, 8, &two, 8, r.data, &r.type, nullptr), 0);
  EXPECT_EQ(r.Int(), 1);
  // The remainder takes the sign of the dividend: -7 is -3 times 2 with -1 left over.
  EXPECT_EQ(nModulo(&minusSeven, 8, &two, 8, r.data, &r.type, nullptr), 0);
  EXPECT_EQ(r.Int(), -1);
  // A zero divisor gives 101 for the remainder and for the division alike.
  EXPECT_EQ(nModulo(&seven, 8, &zero, 8, r.data, &r.type, nullptr), 101);
  EXPECT_EQ(nDivision(&seven, 8, &zero, 8, r.data, &r.type, nullptr), 101);
  EXPECT_EQ(nAddition(&one, 0x108, &one, 8, r.data, &r.type, nullptr), 104);
}

// The extreme operands whose plain C++ forms are undefined (smallest value
// modulo or divided by -1, reals beyond 64 bits) give defined results.
TEST(Arithmetic, ExtremeOperandsDoNotTrap) {
  using Operation = int32_t (*)(const void*, uint32_t, const void*, uint32_t, void*, uint16_t*, uint32_t*);
  const int64_t kMin64 = INT64_MIN, kMax64 = INT64_MAX, kMinusOne64 = -1;
  const int32_t kMin32 = INT32_MIN, kMinusOne32 = -1, kSeven = 7;
  const double kHuge = 1e300, kTiny = 1e-300, kNaN = NAN;
  struct Case {
    const char* name;
    Operation op;
    const void* left;
    uint32_t leftType;
    const void* right;
    uint32_t rightType;
    int result;
    uint16_t type;
    int64_t value;
  };
  // Durations are held at the 64-bit limits when a product or quotient is too large, and
  // not-a-number gives 0. Integer addition wraps instead: INT64_MAX + 7 becomes INT64_MIN + 6. The
  // huge real modulo 7 is the one row that answers with result 1.
  const Case kCases[] = {
      {"min64 mod -1", nModulo, &kMin64, 9, &kMinusOne64, 9, 0, 8, 0},
      {"min32 mod -1", nModulo, &kMin32, 8, &kMinusOne32, 8, 0, 8, 0},
      {"huge real mod 7", nModulo, &kHuge, 12, &kSeven, 8, 1, 8, 0},
      {"duration times huge", nMultiplication, &kMax64, 27, &kHuge, 12, 0, 27, INT64_MAX},
      {"huge times duration", nMultiplication, &kHuge, 12, &kMin64, 27, 0, 27, INT64_MIN},
      {"duration by tiny", nDivision, &kMin64, 27, &kTiny, 12, 0, 27, INT64_MIN},
      {"duration by not-a-number", nDivision, &kMax64, 27, &kNaN, 12, 0, 27, 0},
      {"max64 plus 1 wraps", nAddition, &kMax64, 9, &kSeven, 8, 0, 9, INT64_MIN + 6},
  };
  for (const Case& c : kCases) {
    // A fresh Result for each row, so a type or value that was not written cannot be taken from
    // the row before.
    Result r;
    EXPECT_EQ(c.op(c.left, c.leftType, c.right, c.rightType, r.data, &r.type, nullptr), c.result) << c.name;
    EXPECT_EQ(r.type, c.type) << c.name;
    EXPECT_EQ(r.Int(), c.value) << c.name;
  }
  Result r;
  // The quotient 2^63 is one more than a signed 64-bit integer can hold, but as a real it is
  // exact.
  EXPECT_EQ(nDivision(&kMin64, 9, &kMinusOne64, 9, r.data, &r.type, nullptr), 0);
  EXPECT_EQ(r.type, 12);
  EXPECT_EQ(r.Real(), 9223372036854775808.0);
  // Negation of the smallest values is two's-complement: it wraps to itself.
  EXPECT_EQ(nNegation(&kMin64, 9, r.data, &r.type, nullptr), 0);
  EXPECT_EQ(r.type, 9);
  EXPECT_EQ(r.Int(), INT64_MIN);
  EXPECT_EQ(nNegation(&kMin32, 8, r.data, &r.type, nullptr), 0);
  EXPECT_EQ(r.type, 8);
  EXPECT_EQ(r.Int(), INT32_MIN);
}

TEST(Arithmetic, DatesTimesAndDurations) {
  const char16_t noon[] = u"120000000", eleven[] = u"110000000";
  Result r;
  // The texts are 12:00 and 11:00 with milliseconds at the end, so the difference is one hour,
  // 3,600,000 ms, as a duration of type 27.
  EXPECT_EQ(nSoustraction(noon, 25, eleven, 25, r.data, &r.type, nullptr), 0);
  EXPECT_EQ(r.type, 27);
  EXPECT_EQ(r.Int(), 3600000);
  char date[10] = "20150228";
  int64_t plus36h = 36LL * 3600000, minus36h = -plus36h;
  // Only whole days of a duration move a date, cut towards zero: 36 hours count as one day, so 28
  // February 2015 becomes 1 March, and minus 36 hours gives the 27th and not the 26th.
  EXPECT_EQ(nAddition(date, 128, &plus36h, 27, r.data, &r.type, nullptr), 0);
  EXPECT_EQ(r.type, 128);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(r.data)), "20150301");
  EXPECT_EQ(nAddition(date, 128, &minus36h, 27, r.data, &r.type, nullptr), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(r.data)), "20150227");
  const char16_t d1[] = u"20150301", d2[] = u"20150228";
  EXPECT_EQ(nSoustraction(d1, 24, d2, 24, r.data, &r.type, nullptr), 0);
  EXPECT_EQ(r.type, 27);
  EXPECT_EQ(r.Int(), 86400000);  // whole days, whatever the clock says
  int32_t three = 3;
  int64_t hour = 3600000;
  EXPECT_EQ(nMultiplication(&three, 8, &hour, 27, r.data, &r.type, nullptr), 0);
  EXPECT_EQ(r.Int(), 3 * hour);
  // The ratio of two durations is a plain real and no longer a duration.
  EXPECT_EQ(nDivision(&hour, 27, &hour, 27, r.data, &r.type, nullptr), 0);
  EXPECT_EQ(r.type, 12);
  EXPECT_EQ(r.Real(), 1.0);
  int64_t none = 0;
  EXPECT_EQ(nDivision(&hour, 27, &none, 27, r.data, &r.type, nullptr), 101);
}

TEST(Arithmetic, Concatenation) {
  CRefString a = Ansi("ab"), b = Ansi("cd");
  int32_t n = 12;
  Result r;
  EXPECT_EQ(nAddition(&a, 19, &b, 19, r.data, &r.type, nullptr), 0);
  // The bytes of r hold a live text handle, which Result does not know about. It has to be
  // released before the next addition writes over it and once more at the end.
  CRefString& out = *reinterpret_cast<CRefString*>(r.data);
  EXPECT_EQ(r.type, 19);
  EXPECT_EQ(std::string(out.pszGetA(), out.nByteLength()), "abcd");
  EXPECT_EQ(std::string(a.pszGetA(), a.nByteLength()), "ab");  // the caller's operand is kept
  out.Release();
  // The integer 12 is turned into its text first and then joined, giving "12cd".
  EXPECT_EQ(nAddition(&n, 8, &b, 19, r.data, &r.type, nullptr), 0);
  EXPECT_EQ(std::string(out.pszGetA(), out.nByteLength()), "12cd");
  out.Release();
}

TEST(Arithmetic, DecimalOverflowIsReportedAndRealDivisionByZero) {
  // All bits are set except the highest one of the last word, so adding the value to itself leaves
  // the range of the type.
  uint16_t huge[5] = {0xffff, 0xffff, 0xffff, 0xffff, 0x7fff};
  Result r;
  uint32_t report = 0;
  EXPECT_EQ(nAdditionEx(huge, 10, huge, 10, r.data, &r.type, 0, &report), 1);
  EXPECT_EQ(report & 0x100, 0x100u);
  double x = 1.0, zero = 0.0;
  EXPECT_EQ(nDivision(&x, 12, &zero, 12, r.data, &r.type, nullptr), 101);
}

TEST(Arithmetic, NumericOverflowIsReportedAndTheResultKept) {
  CDecimal nines;
  nines.nSetFromText("99999999999999999999999999999999999999");
  // A type 13 operand is a pointer to a decimal, so the operations receive the address of that
  // pointer.
  const CDecimal* pNines = &nines;
  Result r;
  uint32_t report = 0;
  // Doubling a number made of nines needs one digit more. Result 1 and bit 0x100 report this, but
  // a decimal is still delivered.
  EXPECT_EQ(nAdditionEx(&pNines, 13, &pNines, 13, r.data, &r.type, 0, &report), 1);
  EXPECT_EQ(report & 0x100, 0x100u);
  EXPECT_EQ(r.type, 13);
  // The result bytes hold a pointer to a decimal that the caller has to hand back to the factory.
  // This applies after an overflow too, since the result exists even when the return value is not
  // 0.
  CDecimal* pSum = nullptr;
  std::memcpy(&pSum, r.data, sizeof pSum);
  pDecimalFactory()->Release(pSum);
  report = 0;
  CDecimal one;
  one.nSetFromText("1");
  const CDecimal* pOne = &one;
  EXPECT_EQ(nAdditionEx(&pOne, 13, &pOne, 13, r.data, &r.type, 0, &report), 0);
  EXPECT_EQ(report, 0u);
  std::memcpy(&pSum, r.data, sizeof pSum);
  EXPECT_EQ(DecimalToText(*pSum), "2");
  pDecimalFactory()->Release(pSum);
}

TEST(NegationAndLogic, Basics) {
  int32_t five = 5, zero = 0, r = -1;
  Result out;
  EXPECT_EQ(nNegation(&five, 8, out.data, &out.type, nullptr), 0);
  EXPECT_EQ(out.type, 8);
  EXPECT_EQ(out.Int(), -5);
  double d = 2.5;
  EXPECT_EQ(nNegation(&d, 12, out.data, &out.type, nullptr), 0);
  EXPECT_EQ(out.Real(), -2.5);
  // The same storage is negated as type 8 above; as type 1 it is refused with 105.
  EXPECT_EQ(nNegation(&five, 1, out.data, &out.type, nullptr), 105);
  EXPECT_EQ(nNegation(&five, 0x108, out.data, &out.type, nullptr), 104);
  EXPECT_EQ(nETLogique(&five, 8, &zero, 8, &r, nullptr), 0);
  EXPECT_EQ(r, 0);
  uint32_t report = 0;
  // Any nonzero number counts as true and the answer is brought to 1, not to the 5 of the operand.
  EXPECT_EQ(nOULogiqueEx(&five, 8, &zero, 8, &r, 0, &report), 0);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(report, 0u);
  CRefString bad = Ansi("x");
  EXPECT_EQ(nOULogiqueEx(&five, 8, &bad, 28, &r, 0, &report), 0);  // the right is read although the left decides
  EXPECT_EQ(report, 0u);
  CRefString empty;
  // An empty text cannot be read as type 28, so the call fails with 105 although the left operand
  // alone would make the answer true. Bit 2 again names the right operand.
  EXPECT_EQ(nOULogiqueEx(&five, 8, &empty, 28, &r, 0, &report), 105);
  EXPECT_EQ(report, 2u);
  EXPECT_EQ(nNONLogique(&zero, 1, &r, nullptr), 0);
  EXPECT_EQ(r, 1);
  // Bit 0x100 on the left operand gives 104 in logic too, although both operands hold the same
  // value.
  EXPECT_EQ(nETLogique(&five, 0x101, &five, 1, &r, nullptr), 104);
}

}  // namespace
