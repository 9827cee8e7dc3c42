/*
 * Takes decimals through their byte forms: packed bytes sized by the precision, the
 * self-describing serialized form, and sort keys whose byte order is the numeric order. The values
 * are written out, compared as bytes where the layout matters, then read back and compared as
 * text. The number of storage bytes, rather than the number of digits, decides what overflows and
 * where the minimum and maximum lie.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "vm/types/numeric/Decimal.h"
#include "vm/types/numeric/DecimalText.h"

namespace {

CDecimal Make(const char* pText, int32_t nPrecision = kDecimalMaxDigits) {
  CDecimal n;
  n.nSetFromText(pText);
  // Set after reading, because the reader stores its own digit count and the packed size follows
  // from this field.
  n.m_nPrecision = nPrecision;
  return n;
}

TEST(DecimalForms, PackedFormKeepsTheStorageBytesAndSignExtends) {
  // The bytes are two's complement, lowest first: 12.34 is stored as 1234, or 0x04d2, and -999 as
  // 0xfc19. Neither scale nor precision is among them, so SetPacked has to be given both.
  const struct {
    const char* pText;
    int32_t nPrecision;
    std::vector<uint8_t> packed;
  } cases[] = {
      {"0", 1, {0x00}},
      {"-1", 2, {0xff}},
      {"99", 2, {0x63}},
      {"-999", 3, {0x19, 0xfc}},
      {"12.34", 4, {0xd2, 0x04}},
      {"99999999999999999999999999999999999999", 38,
       {0xff, 0xff, 0xff, 0xff, 0x3f, 0x22, 0x8a, 0x09, 0x7a, 0xc4, 0x86, 0x5a, 0xa8, 0x4c, 0x3b, 0x4b}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pText);
    const CDecimal value = Make(c.pText, c.nPrecision);
    ASSERT_EQ(value.nGetStorageBytes(), int32_t(c.packed.size()));
    std::vector<uint8_t> out(c.packed.size());
    value.GetPacked(out.data());
    EXPECT_EQ(out, c.packed);
    CDecimal back;
    back.SetPacked(c.nPrecision, value.nGetScale(), c.packed.data());
    EXPECT_EQ(DecimalToText(back), c.pText);
    EXPECT_EQ(back.nGetPrecision(), std::max(c.nPrecision, value.nGetScale()));
  }
  // Precision 0 is the serialized form.
  uint8_t serialized[kDecimalSerializedSize];
  // These bytes carry their own precision and scale, so 7 digits and one decimal come back
  // although 0 and 0 are passed.
  Make("-4.5", 7).Serialize(serialized);
  CDecimal loaded;
  loaded.SetPacked(0, 0, serialized);
  EXPECT_EQ(DecimalToText(loaded), "-4.5");
  EXPECT_EQ(loaded.nGetPrecision(), 7);
}

TEST(DecimalForms, StoreAsRescalesAndReportsWhatDoesNotFit) {
  // Sized for the serialized form, the largest one this test writes into it.
  uint8_t out[kDecimalSerializedSize] = {};
  CDecimal value = Make("123.456");
  EXPECT_EQ(value.nStoreAs(out, 5, 2), kDecimalInexact);  // 12345 in 3 bytes
  EXPECT_EQ(out[0] | out[1] << 8 | out[2] << 16, 12345);
  CDecimal back;
  EXPECT_EQ(back.nLoadAs(out, 5, 2), 0);
  EXPECT_EQ(DecimalToText(back), "123.45");
  // Toward minus infinity, as every dropping rescale.
  value = Make("-1.005");
  // At two decimals -1.005 lies between -1.01 and -1.00, and the lower one is taken.
  EXPECT_EQ(value.nStoreAs(out, 5, 2), kDecimalInexact);
  back.nLoadAs(out, 5, 2);
  EXPECT_EQ(DecimalToText(back), "-1.01");
  // 1000000 needs 3 significant bytes; 4 digits are stored in 2.
  value = Make("1000000");
  EXPECT_EQ(value.nStoreAs(out, 4, 0) & kDecimalOverflow, kDecimalOverflow);
  value = Make("7.25");
  EXPECT_EQ(value.nStoreAs(out, 0, 0), 0);
  EXPECT_EQ(out[1], 2);  // the serialized form keeps the scale
  EXPECT_EQ(value.pGetValueBytes()[0], 725 & 0xff);
  EXPECT_EQ(value.nGetKindCode(), kDecimalKindCode);
}

TEST(DecimalForms, MinimumAndMaximumOfTheStorageBytes) {
  // The limits fill the bytes, not the digits: precision 1 takes one byte and so reaches 127
  // rather than 9. The minimum is the negated maximum, -127, although a byte could also hold -128.
  const struct {
    int32_t nPrecision;
    const char* pMaximum;
  } cases[] = {{1, "127"}, {4, "32767"}, {9, "2147483647"}, {38, "170141183460469231731687303715884105727"}};
  for (const auto& c : cases) {
    CDecimal n = Make("0", c.nPrecision);
    n.SetMaximum();
    EXPECT_EQ(DecimalToText(n), c.pMaximum);
    n.SetMinimum();
    EXPECT_EQ(DecimalToText(n), std::string("-") + c.pMaximum);
  }
}

// Vectors of bytes compare from the first byte on as unsigned numbers, which is the order the keys
// are made for.
std::vector<uint8_t> Key(const CDecimal& value, int* pFlags = nullptr) {
  std::vector<uint8_t> key(kDecimalSortKeySize);
  const int nFlags = value.nGetSortKey(key.data());
  if (pFlags) *pFlags = nFlags;
  return key;
}

TEST(DecimalForms, SortKeysOrderNumbersAsBytes) {
  // Must stay in ascending order, since each entry is compared with the one before it.
  const char* ordered[] = {"-99999999999999999999999999999999999999",
                           "-2.5",
                           "-0.00000000000000000000000000000000000001",
                           "0",
                           "0.00000000000000000000000000000000000001",
                           "1.4999",
                           "1.5",
                           "99999999999999999999999999999999999999"};
  for (size_t i = 1; i < std::size(ordered); ++i) {
    SCOPED_TRACE(ordered[i]);
    int nFlags = -1;
    EXPECT_LT(Key(Make(ordered[i - 1])), Key(Make(ordered[i]), &nFlags));
    EXPECT_EQ(nFlags, 0);
  }
  // A key does not depend on the scale, so numbers that compare as equal have the same key.
  EXPECT_EQ(Key(Make("1.50")), Key(Make("1.5")));
  EXPECT_EQ(CDecimal::nCompare(Make("1.50"), Make("1.5")), 0);
  EXPECT_EQ(Key(Make("0"))[0], 0x80);
}

TEST(DecimalForms, SortKeysReadBackAtTheCurrentScale) {
  // The key holds no scale, so the reader's m_nScale has to be set beforehand and decides how many
  // decimals survive. Twenty integer digits with 38 decimals would need 58 digits, so that row
  // overflows and its text is not compared.
  const struct {
    const char* pValue;
    int32_t nScale;
    const char* pRead;
    int nFlags;
  } cases[] = {
      {"-2.5", 1, "-2.5", 0},
      {"-2.55", 1, "-2.6", kDecimalInexact},  // toward minus infinity
      {"2.55", 1, "2.5", kDecimalInexact},
      {"12345678901234567890.123456789", 38, "12345678901234567890.12345678900000000000000000000000000000", 2},
      {"99999999999999999999999999999999999999", 0, "99999999999999999999999999999999999999", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pValue);
    const std::vector<uint8_t> key = Key(Make(c.pValue));
    CDecimal read;
    read.m_nScale = c.nScale;
    EXPECT_EQ(read.nSetFromSortKey(key.data()), c.nFlags);
    if (!(c.nFlags & kDecimalOverflow)) {
      EXPECT_EQ(DecimalToText(read), c.pRead);
    }
  }
}

}  // namespace
