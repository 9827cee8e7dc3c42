#pragma once
#include <array>
#include <cstdint>

// The fixed tables of the decimal numbers: powers of ten, the bytes that
// every precision is stored in, and the digits that a count of significant
// bytes may hold. Each table follows from its rule; they are spelt out where
// the rule is not a plain computation.

constexpr std::array<uint32_t, 10> kPow10Small = {1,      10,      100,      1000,      10000,
                                                  100000, 1000000, 10000000, 100000000, 1000000000};

// 10^0 .. 10^38 as 128-bit values, least significant word first (10^38 is
// the multiplier of division).
using SPow10Wide = std::array<uint32_t, 4>;
constexpr std::array<SPow10Wide, 39> MakePow10Wide() {
  std::array<SPow10Wide, 39> table{};
  SPow10Wide v = {1, 0, 0, 0};
  for (auto& entry : table) {
    entry = v;
    uint64_t nCarry = 0;
    for (uint32_t& w : v) {
      nCarry += static_cast<uint64_t>(w) * 10;
      w = static_cast<uint32_t>(nCarry);
      nCarry >>= 32;
    }
  }
  return table;
}
constexpr std::array<SPow10Wide, 39> kPow10Wide = MakePow10Wide();

// The fewest two's-complement bytes that hold every value of p digits.
constexpr std::array<int32_t, 39> kStorageBytes = {0,  1,  1,  2,  2,  3,  3,  4,  4,  4,  5,  5,  6,
                                                   6,  6,  7,  7,  8,  8,  9,  9,  9,  10, 10, 11, 11,
                                                   11, 12, 12, 13, 13, 13, 14, 14, 15, 15, 16, 16, 16};
// Digits held by n significant bytes, lower and upper bound.
constexpr std::array<int32_t, 17> kDigitsLower = {0, 2, 4, 6, 9, 11, 14, 16, 18, 21, 23, 26, 28, 31, 33, 35, 38};
constexpr std::array<int32_t, 17> kDigitsUpper = {0, 2, 5, 7, 10, 12, 14, 17, 19, 22, 24, 27, 29, 31, 34, 36, 39};

// Storage bytes of a precision, the precision clamped to 0..38.
constexpr int32_t nStorageBytesOf(int32_t nPrecision) {
  return kStorageBytes[nPrecision < 0 ? 0 : nPrecision > 38 ? 38 : nPrecision];
}

// Significant bytes of a signed 128-bit value: bytes that differ from the
// sign fill, plus one when the top one's high bit does not carry the sign.
int32_t nSignificantBytes128(const uint32_t* pValue) noexcept;
