// The common library's typed value inside the virtual machine: once bound,
// its conversion and division run on the machine's own value operations.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "vm/types/values/BindOwnValueOperations.h"

namespace {

class TypedValueInVm : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { BindOwnValueOperations(); }
};

std::u16string TextOf(const CTypedValue& v) {
  CRefString text;
  EXPECT_EQ(v.nGetRefString(&text), 0);
  return std::u16string(text.pszGet(), text.nWideLength());
}

TEST_F(TypedValueInVm, ConvertsInPlace) {
  CTypedValue v;
  v.SetInt32(300);
  EXPECT_EQ(v.nConvert(kTypeUInt8, 0, nullptr), 1);  // truncated, out of range
  EXPECT_EQ(v.nLowType(), kTypeUInt8);
  uint8_t byte = 0;
  EXPECT_EQ(v.nGetByte(&byte), 0);
  EXPECT_EQ(byte, 44);

  v.SetString(u"  -42");
  EXPECT_EQ(v.nConvert(kTypeInt32, 0, nullptr), 0);
  int32_t n = 0;
  EXPECT_EQ(v.nGetInt32(&n), 0);
  EXPECT_EQ(n, -42);

  alignas(8) uint8_t raw[kTypedValueDataSize] = {};
  const float twoTo32 = 4294967296.0f;
  std::memcpy(raw, &twoTo32, sizeof twoTo32);
  v.AttachRaw(kTypeReal32, raw);
  EXPECT_EQ(v.nConvert(kTypeUInt32, 0, nullptr), 0) << "the single bound 2^32 is included";

  v.SetInt32(12);
  EXPECT_EQ(TextOf(v), u"12");
}

// Strings and numerics made by the conversion are owned by the value: the
// temporary the conversion wrote is released once, the value keeps its own.
TEST_F(TypedValueInVm, OwnedResultsOutliveTheConversion) {
  CTypedValue v;
  v.SetString(u"12.5");
  EXPECT_EQ(v.nConvert(kTypeNumeric, 0, nullptr), 0);
  EXPECT_EQ(v.nLowType(), kTypeNumeric);
  EXPECT_EQ(TextOf(v), u"12.5");
  CTypedValue copy(v);
  EXPECT_EQ(copy.nConvert(kTypeString, 0, nullptr), 0);
  EXPECT_EQ(TextOf(copy), u"12.5");
}

// A text becomes a numeric through the decimal reader: exponents and a
// comma for the point are read, and a text that is no number reads as 0.
TEST_F(TypedValueInVm, ATextBecomesANumericThroughTheDecimalReader) {
  const struct {
    const char16_t* text;
    const char16_t* numeric;
  } cases[] = {{u"1.5e3", u"1500"}, {u"-2,25", u"-2.25"}, {u" 4 E-2", u"0.04"}, {u"abc", u"0"}};
  for (const auto& c : cases) {
    CTypedValue v;
    v.SetString(c.text);
    EXPECT_EQ(v.nConvert(kTypeNumeric, 0, nullptr), 0);
    EXPECT_EQ(TextOf(v), c.numeric);
  }
}

// A real that is no number or is infinite has no numeric: the conversion
// fails instead of giving 0.
TEST_F(TypedValueInVm, ARealWithoutAValueIsNoNumeric) {
  for (const double d : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity()}) {
    alignas(8) uint8_t raw[kTypedValueDataSize] = {};
    std::memcpy(raw, &d, sizeof d);
    CTypedValue v;
    v.AttachRaw(kTypeReal64, raw);
    EXPECT_EQ(v.nConvert(kTypeNumeric, 0, nullptr), 1) << d;
    const float f = float(d);
    std::memcpy(raw, &f, sizeof f);
    CTypedValue single;
    single.AttachRaw(kTypeReal32, raw);
    EXPECT_EQ(single.nConvert(kTypeNumeric, 0, nullptr), 1) << "four-byte " << f;
  }
}

// A numeric becomes a four-byte real rounded once: the first value lies just
// above the midpoint of the singles 1 and 1 + 2^-23, where the double
// nearest to it sits exactly and would round down to 1. Numerics of more
// digits than a real keeps answer 1 (imprecise), as before.
TEST_F(TypedValueInVm, ANumericBecomesAFourByteRealRoundedOnce) {
  const struct {
    const char16_t* text;
    float expected;
    int result;
  } cases[] = {
      {u"1.00000005960464477539062500001", 1.0f + 0x1p-23f, 1},
      {u"1.00000005960464477539062499999", 1.0f, 1},
      {u"-0.5", -0.5f, 0},
      {u"0", 0.0f, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::u16string(c.text)));
    CTypedValue v;
    v.SetString(c.text);
    ASSERT_EQ(v.nConvert(kTypeNumeric, 0, nullptr), 0);
    EXPECT_EQ(v.nConvert(kTypeReal32, 0, nullptr), c.result);
    float f = 0;
    std::memcpy(&f, v.pData(), sizeof f);
    EXPECT_EQ(f, c.expected);
  }
}

TEST_F(TypedValueInVm, Divides) {
  CTypedValue seven, two, zero, result;
  seven.SetInt32(7);
  two.SetInt32(2);
  zero.SetInt32(0);
  EXPECT_EQ(seven.nDivide(two, &result), 0);
  EXPECT_EQ(result.nLowType(), kTypeReal64);
  double quotient = 0;
  std::memcpy(&quotient, result.pData(), sizeof quotient);
  EXPECT_EQ(quotient, 3.5);
  EXPECT_EQ(seven.nDivide(zero, &result), 101);
}

}  // namespace
