#pragma once
// The codewords of DataMatrix data that the encodation and the symbol share.
#include <cstdint>

enum DataMatrixCodeword : int32_t {
  kPad = 129,
  kDigitPairs = 130,
  kFnc1 = 232,
  kStructuredAppend = 233,
  kReaderProgramming = 234,
  kUpperShift = 235,
  kMacro05 = 236,
  kMacro06 = 237,
  kEci = 241,
  kLatchC40 = 230,
  kLatchBase256 = 231,
  kLatchX12 = 238,
  kLatchText = 239,
  kLatchEdifact = 240,
  kUnlatch = 254,
};

inline constexpr int32_t kLargestCapacity = 1558;
inline constexpr int32_t kBufferSize = 2592;
