/*
 * Rates how well an argument's type fits a parameter's type, using one table of cases that are all
 * passed to nTypeCompatibility. Each case gives the parameter code with its flag bits, the row the
 * parameter is mapped to, the source code, the argument kind and two mode switches, together with
 * the expected fit. The loop at the end replaces the kSame marker by the parameter itself before
 * the call. The cases are independent of each other, so their order has no effect.
 */
#include "compiler/calls/TypeCompatibility.h"

#include <gtest/gtest.h>

namespace {

// Puts the subtype number above the low 16 bits and keeps 132 as the base code: Subtype(2) is
// 0x20084. The shift binds tighter than the |, and flags such as 0x100 can still be added with
// another |.
constexpr uint32_t Subtype(uint32_t n) { return 132u | n << 16; }

struct Case {
  // Flag bits are part of this value. Parameter 8 refuses source 16, but 8 | kWide accepts it as a
  // conversion.
  uint32_t parameter;
  // With a mapped row given, that row sets the rating: parameter 8 rates source 12 as a weak
  // conversion, but mapped to 12 it is an exact fit. Flags are still taken from the parameter, as
  // the case 138 | 0x100 mapped to plain 138 shows by fitting nothing.
  uint32_t mapped;  // 0xFFFFFFFF: the parameter itself
  // May hold bits above the low byte, which an exact fit ignores: 0x1008 fits 8, and 4207 is
  // 0x1000 + 111 and fits 111.
  uint16_t source;
  // Zero in most cases. Where it is set it can decide the result alone: Subtype(2) takes source
  // 135 with kind 173 and refuses it with kind 0.
  int32_t kind;
  // Swaps which texts the default family accepts: parameter 39 takes source 16 with 0 and source
  // 19 with 1.
  uint32_t eightBit;
  // Matters here only for parameter 79, and only together with eightBit: source 19 fits exactly
  // when both are 1 and is refused when either is 0.
  uint32_t oneGroup;
  int32_t expected;
};

constexpr uint32_t kSame = 0xFFFFFFFFu;
constexpr uint32_t kWide = kParameterWidened;

TEST(TypeCompatibility, RatesArgumentsByTheTable) {
  const Case cases[] = {
      // A 4-byte integer parameter.
      {8, kSame, 8, 0, 0, 0, kFitExact},
      {8, kSame, 12, 0, 0, 0, kFitWeakConversion},
      {8, kSame, 111, 0, 0, 0, kFitConversion},
      {8, kSame, 4207, 0, 0, 0, kFitConversion},
      {8, kSame, 16, 0, 0, 0, kFitNone},
      {8, kSame, 50, 0, 0, 0, kFitFromUnknown},
      {8 | kWide, kSame, 16, 0, 0, 0, kFitConversion},
      {8, kSame, 64, 0, 0, 0, kFitWeakConversion},
      {8, kSame, 24, 0, 0, 0, kFitConversion},
      {7, kSame, 24, 0, 0, 0, kFitNone},
      // Only low bytes make an exact fit; the text groups hold 58 and 125.
      {16, kSame, 58, 0, 0, 0, kFitExact},
      {16, kSame, 125, 0, 0, 0, kFitExact},
      {111, kSame, 4207, 0, 0, 0, kFitExact},
      {8, kSame, 0x1008, 0, 0, 0, kFitExact},
      // The default text family follows the text mode.
      {39, kSame, 16, 0, 0, 0, kFitWeakConversion},
      {39, kSame, 19, 0, 0, 0, kFitNone},
      {39, kSame, 16, 0, 1, 0, kFitNone},
      {39, kSame, 19, 0, 1, 0, kFitWeakConversion},
      {16, kSame, 30, 0, 0, 0, kFitConversion},
      {16, kSame, 30, 0, 1, 0, kFitNone},
      {17, kSame, 30, 0, 1, 0, kFitConversion},
      {17, kSame, 30, 0, 0, 0, kFitNone},
      // Row 79 becomes row 77 for 8-bit texts on one target group.
      {79, kSame, 19, 0, 1, 0, kFitNone},
      {79, kSame, 19, 0, 1, 1, kFitExact},
      {79, kSame, 77, 0, 1, 1, kFitNone},
      {79, kSame, 19, 0, 0, 1, kFitNone},
      // Argument kinds.
      {45, kSame, 12, 35, 0, 0, kFitExact},
      {45, kSame, 16, 35, 0, 0, kFitExact},
      {45, kSame, 83, 35, 0, 0, kFitNone},
      {38, kSame, 12, 35, 0, 0, kFitConversion},
      {38, kSame, 38, 35, 0, 0, kFitExact},
      {38, kSame, 50, 35, 0, 0, kFitConversion},
      {138, kSame, 12, 35, 0, 0, kFitExact},
      {138 | 0x100, 138, 12, 35, 0, 0, kFitNone},
      {53, kSame, 12, 31, 0, 0, kFitExact},
      {54, kSame, 12, 31, 0, 0, kFitNone},
      // The unknown type and value lists.
      {83, kSame, 50, 0, 0, 0, kFitConversion},
      {83, kSame, 8, 0, 0, 0, kFitNone},
      {50, kSame, 83, 0, 0, 0, kFitConversion},
      {50, kSame, 12, 0, 0, 0, kFitFromUnknown},
      {50 | kWide, kSame, 12, 0, 0, 0, kFitFromUnknown},
      {36, kSame, 83, 0, 0, 0, kFitExact},
      {36 | kWide, kSame, 83, 0, 0, 0, kFitExact},
      {36 | 0x100, kSame, 83, 0, 0, 0, kFitNone},
      {58, kSame, 83, 0, 0, 0, kFitExact},
      {8, kSame, 83, 0, 0, 0, kFitNone},
      // Subtypes of code 132.
      {Subtype(2), kSame, 135, 173, 0, 0, kFitExact},
      {Subtype(2), kSame, 135, 0, 0, 0, kFitNone},
      {Subtype(3), kSame, 136, 175, 0, 0, kFitExact},
      {Subtype(1), kSame, 31, 0, 0, 0, kFitConversion},
      {Subtype(1) | 0x100, kSame, 31, 0, 0, 0, kFitNone},
      {Subtype(1) | kWide, kSame, 16, 0, 0, 0, kFitConversion},
      {Subtype(1), kSame, 16, 0, 0, 0, kFitWeakConversion},
      {Subtype(1), kSame, 12, 179, 0, 0, kFitConversion},
      {Subtype(7), kSame, 12, 217, 0, 0, kFitExact},
      {Subtype(7) | 0x100, kSame, 12, 217, 0, 0, kFitNone},
      {Subtype(13), kSame, 1, 0, 0, 0, kFitExact},
      {Subtype(6), kSame, 12, 57, 0, 0, kFitExact},
      {Subtype(0), kSame, 0, 0, 0, 0, kFitExact},
      // Widening and its exceptions.
      {18 | kWide, kSame, 16, 0, 0, 0, kFitNone},
      {18 | kWide, kSame, 8, 0, 0, 0, kFitConversion},
      {79 | kWide, kSame, 19, 0, 0, 0, kFitNone},
      {43 | kWide, kSame, 111, 0, 0, 0, kFitNone},
      {43 | kWide, kSame, 133, 0, 0, 0, kFitNone},
      {43 | kWide, kSame, 12, 0, 0, 0, kFitConversion},
      {125 | kWide, kSame, 16, 0, 0, 0, kFitExact},
      {125 | kWide, kSame, 8, 0, 0, 0, kFitConversion},
      {128, kSame, 24, 0, 0, 0, kFitExact},
      {128 | kWide, kSame, 24, 0, 0, 0, kFitConversion},
      {129 | kWide, kSame, 25, 0, 0, 0, kFitConversion},
      {34 | kWide, kSame, 99, 0, 0, 0, kFitNone},
      // The mapped row decides; an unknown row fits its own code only.
      {8, 12, 12, 0, 0, 0, kFitExact},
      {200, kSame, 50, 0, 0, 0, kFitNone},
      {200 | kWide, kSame, 8, 0, 0, 0, kFitNone},
  };
  for (const Case& c : cases) {
    // The marker is resolved to the full parameter, flags included, so most cases pass the same
    // value twice.
    const uint32_t mapped = c.mapped == kSame ? c.parameter : c.mapped;
    EXPECT_EQ(nTypeCompatibility(c.parameter, mapped, c.source, c.kind, c.eightBit, c.oneGroup), c.expected)
        << "parameter " << c.parameter << " source " << c.source << " kind " << c.kind << " mode " << c.eightBit;
  }
}

}  // namespace
