// The smallest and largest values of the scalar types, written over a
// value of the type with its null and marker bits cleared.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/values/CTypedValue.h"
#include "database/records/TypeBounds.h"

namespace {

// Copies the value's raw storage; size must not exceed what its type occupies.
std::vector<uint8_t> Bytes(const CTypedValue& value, size_t size) {
  return std::vector<uint8_t>(value.pData(), value.pData() + size);
}

// The bytes are little-endian: the smallest Int16, 0x8000, is stored as 00 80. For the real types
// the minimum is the most negative finite number, so it differs from the maximum only in the sign
// bit, FF against 7F in the last byte.
TEST(TypeBounds, EachScalarTypeHasItsBounds) {
  struct Row {
    uint8_t type;
    size_t size;
    std::vector<uint8_t> minimum, maximum;  // memory order
  };
  const Row rows[] = {
      {kTypeUInt8, 1, {0}, {0xFF}},
      {kTypeUInt16, 2, {0, 0}, {0xFF, 0xFF}},
      {kTypeUInt32, 4, {0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0xFF}},
      {kTypeUInt64, 8, std::vector<uint8_t>(8, 0), std::vector<uint8_t>(8, 0xFF)},
      {kTypeInt8, 1, {0x80}, {0x7F}},
      {kTypeInt16, 2, {0, 0x80}, {0xFF, 0x7F}},
      {kTypeInt32, 4, {0, 0, 0, 0x80}, {0xFF, 0xFF, 0xFF, 0x7F}},
      {kTypeInt64, 8, {0, 0, 0, 0, 0, 0, 0, 0x80}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
      {kTypeCurrency, 10, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
      {kTypeReal32, 4, {0xFF, 0xFF, 0x7F, 0xFF}, {0xFF, 0xFF, 0x7F, 0x7F}},
      {kTypeReal64, 8, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xEF, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xEF, 0x7F}},
  };
  for (const Row& row : rows) {
    CTypedValue value;
    value.SetType(row.type);
    // Set on purpose, so that the type check below proves the bits were cleared.
    value.SetMarkerBits(kTypeMarkerBits);
    SetTypeMinimum(value);
    EXPECT_EQ(value.nType(), row.type) << int(row.type) << ": marker bits cleared";
    EXPECT_EQ(Bytes(value, row.size), row.minimum) << int(row.type);
    // Written straight over the minimum, so every byte must be replaced.
    SetTypeMaximum(value);
    EXPECT_EQ(Bytes(value, row.size), row.maximum) << int(row.type);
  }
  // Reads the bytes back as a double, which ties the table to the largest finite value.
  double largest = 0;
  CTypedValue real;
  real.SetType(kTypeReal64);
  SetTypeMaximum(real);
  std::memcpy(&largest, real.pData(), 8);
  EXPECT_EQ(largest, 1.7976931348623157e308);
}

TEST(TypeBounds, OtherTypesAreLeftAsTheyAre) {
  CTypedValue text;
  text.SetString(u"abc");
  // A string has no bounds, so the call must leave both its type and its characters alone.
  SetTypeMaximum(text);
  EXPECT_EQ(text.nLowType(), kTypeString);
  const char16_t* chars = nullptr;
  ASSERT_FALSE(IsFailure(text.nGetTextW(&chars)));
  EXPECT_EQ(std::u16string(chars), u"abc");
}

}  // namespace
