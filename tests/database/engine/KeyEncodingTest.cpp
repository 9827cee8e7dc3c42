// Key parts: fixed byte images for each kind of value, and byte order equal
// to value order.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "database/engine/keys/KeyEncoding.h"
#include "database/foundation/EngineError.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Turns values into key bytes and compares them with fixed images, then checks that comparing keys
// byte by byte gives the order of the values. Of supplies the bytes of a number as they lie in
// memory, and Encode runs the encoder over them and answers an empty key when it refuses. The last
// tests cover refused text flags and the step from a key to its successor.
template <class T>
Bytes Of(T value) {
  Bytes bytes(sizeof(T));
  std::memcpy(bytes.data(), &value, sizeof(T));
  return bytes;
}

Bytes Encode(const Bytes& value, uint32_t type, uint32_t keyLength, uint32_t flags = 0) {
  // The filler 0xEE makes a byte that the encoder leaves unwritten show up in the comparison, such
  // as missing zero padding after a short text.
  Bytes key(keyLength, 0xEE);
  key.resize(nEncodeKeyPart(key.data(), keyLength, value.data(), uint32_t(value.size()), type, flags) ? keyLength
                                                                                                      : 0);
  return key;
}

TEST(KeyEncoding, GoldenKeyParts) {
  struct Row {
    Bytes value;
    uint32_t type, keyLength;
    Bytes key;
  };
  // Signed integers are stored high byte first with the sign bit flipped: -1 is FFFF and becomes
  // 7FFF, 0 becomes 8000. A negative float has all its bits inverted, BF000000 giving 40FFFFFF, so
  // that larger magnitudes sort lower; a positive one has just the sign bit flipped. Byte strings
  // become lower-case hex digits filled up with '0', and 8-bit text keeps its last key byte at
  // zero, so five letters in four bytes leave three.
  const Row rows[] = {
      {Of<int16_t>(-1), kKeyInt16, 2, {0x7F, 0xFF}},
      {Of<int16_t>(0), kKeyInt16, 2, {0x80, 0x00}},
      {Of<int16_t>(1), kKeyInt16, 2, {0x80, 0x01}},
      {Of<int8_t>(-128), kKeyInt8, 1, {0x00}},
      {Of<int8_t>(127), kKeyInt8b, 1, {0xFF}},
      {Of<int32_t>(INT32_MIN), kKeyInt32, 4, {0, 0, 0, 0}},
      {Of<int32_t>(0x01020304), kKeyInt32, 4, {0x81, 2, 3, 4}},
      {Of<int64_t>(-2), kKeyInt64, 8, {0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}},
      {Of<uint32_t>(0xBF000000), kKeyFloat4, 4, {0x40, 0xFF, 0xFF, 0xFF}},  // -0.5
      {Of<uint32_t>(0x3F000000), kKeyFloat4, 4, {0xBF, 0x00, 0x00, 0x00}},  // 0.5
      {Of<double>(-1.0), kKeyFloat8, 8, {0x40, 0x0F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {Of<uint8_t>(0xAB), kKeyUInt8, 1, {0xAB}},
      {Of<uint16_t>(0x1234), kKeyUInt16, 2, {0x12, 0x34}},
      {Of<uint32_t>(0x12345678), kKeyUInt32b, 4, {0x12, 0x34, 0x56, 0x78}},
      {Of<uint64_t>(0x0102030405060708), kKeyUInt64, 8, {1, 2, 3, 4, 5, 6, 7, 8}},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 0x8A}, kKeyTenBytes, 10, {0x0A, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
      {{1, 2, 3, 4, 5, 6, 7, 8}, kKeyTwoWords, 8, {4, 3, 2, 1, 8, 7, 6, 5}},
      {{0x0A, 0xFF, 0x10}, kKeyByteString, 10, {'0', 'a', 'f', 'f', '1', '0', '0', '0', '0', '0'}},
      {{'a', 'b'}, kKeyText8, 4, {'a', 'b', 0, 0}},
      {{'a', 'b', 'c', 'd', 'e'}, kKeyText8, 4, {'a', 'b', 'c', 0}},
      {{'a', 0xFF, ' '}, kKeyText8b, 4, {'a', 0xFF, ' ', 0}},
      {{'a', 0, 'b', 0}, kKeyText16, 6, {'a', 0, 'b', 0, 0, 0}},
      {{9, 8, 7}, kKeyRaw, 3, {9, 8, 7}},
      {Of<int16_t>(1), kKeyInt16, 1, {}},   // one byte short of the key
      {{1}, kKeyInt16, 2, {}},              // one byte short of the value
      {{9, 8}, kKeyRaw, 3, {}},
      {Of<int32_t>(1), 13, 4, {}},          // a type without an encoding
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "type " << row.type << " first key byte " << int(row.key.empty() ? -1 : row.key[0]));
    EXPECT_EQ(Encode(row.value, row.type, row.keyLength), row.key);
  }
  // With this flag the 16-bit units go high byte first; without it, as in the row above, their
  // bytes stay in the given order.
  EXPECT_EQ(Encode({'a', 0, 'b', 0}, kKeyText16, 6, kKeyCodePoint), (Bytes{0, 'a', 0, 'b', 0, 0}));
}

TEST(KeyEncoding, KeysSortAsTheirValues) {
  const int32_t ints[] = {INT32_MIN, -70000, -1, 0, 1, 255, 70000, INT32_MAX};
  const float floats[] = {-1e30f, -2.5f, -0.5f, -0.0f, 0.5f, 1.0f, 3e20f};
  // Neighbours are compared strictly, so the lists must stay ascending and free of equal values.
  for (size_t i = 1; i < std::size(ints); ++i)
    EXPECT_LT(Encode(Of(ints[i - 1]), kKeyInt32, 4), Encode(Of(ints[i]), kKeyInt32, 4)) << ints[i];
  for (size_t i = 1; i < std::size(floats); ++i)
    EXPECT_LT(Encode(Of(floats[i - 1]), kKeyFloat4, 4), Encode(Of(floats[i]), kKeyFloat4, 4)) << floats[i];
}

TEST(KeyEncoding, UnsupportedUnicodeFlagsAreRefused) {
  const Bytes text = {'a', 0};
  for (uint32_t flags : {0x20u, 0x40u, 0x81u, 0x82u, kKeyCollate}) {
    Bytes key(4);
    try {
      nEncodeUnicodeKey(key.data(), 4, text.data(), 2, flags);
      ADD_FAILURE() << flags;
    } catch (_CXErrorModule7& error) {
      EXPECT_EQ(error.Error().nCode, 72353) << flags;
    }
  }
  Bytes key(4);
  // Flag 0x40 is refused above for a text of two bytes, yet raises nothing here: a length of 0 is
  // answered before the flag matters.
  EXPECT_EQ(nEncodeUnicodeKey(key.data(), 4, text.data(), 0, 0x40), 0u) << "an empty text gives no key";
}

TEST(KeyEncoding, NextKey) {
  // The key counts as one number with its high byte first, so the carry out of FF moves left. FF
  // FF has no successor: the answer is false and the key stays unchanged.
  Bytes key = {0x00, 0xFF};
  EXPECT_TRUE(bNextKey(key.data(), 2));
  EXPECT_EQ(key, (Bytes{0x01, 0x00}));
  key = {0xFF, 0xFF};
  EXPECT_FALSE(bNextKey(key.data(), 2));
  EXPECT_EQ(key, (Bytes{0xFF, 0xFF}));
}

}  // namespace
