#pragma once
// How well an argument fits a parameter of a language function: the rating
// the call resolution sums over the arguments of every overload.
#include <cstdint>

// Ratings: no fit, unchanged, through a conversion (4 and 8 count alike),
// through a conversion that only breaks ties.
enum : int32_t {
  kFitNone = 0,
  kFitExact = 2,
  kFitConversion = 4,
  kFitWeakConversion = 5,
  kFitFromUnknown = 8,
};

// Flag of a parameter code that widens what it accepts.
inline constexpr uint32_t kParameterWidened = 0x8000;

// The rating of an argument of type source (and of the kind the expression
// compiler reported for it) against the parameter: parameter is the
// overload's parameter code (type in the low byte, flags in bits 8-15, a
// subtype in the high 16 bits of code 132), mapped the row the caller's
// table maps it to (flags kept); eightBitTexts says which text family is
// the default, oneTargetGroup that every target lies in the group the
// generator tests.
int32_t nTypeCompatibility(uint32_t parameter, uint32_t mapped, uint16_t source, int32_t argumentKind,
                           uint32_t eightBitTexts, uint32_t oneTargetGroup) noexcept;
