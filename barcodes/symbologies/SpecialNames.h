#pragma once
// The special names a barcode text writes inside angle brackets and that
// character tables name their entries by, with their codes.
#include <cstdint>
#include <string_view>

enum SpecialCode : int32_t {
  kSpecialStart = 1,
  kSpecialStop = 2,
  kSpecialCenter = 3,
  kSpecialNul = 4,
  kSpecialFnc1 = 5,
  kSpecialFnc2 = 6,
  kSpecialFnc3 = 7,
  kSpecialFnc4 = 8,
  kSpecialShift = 9,
  kSpecialCodeA = 10,
  kSpecialCodeB = 11,
  kSpecialCodeC = 12,
  kSpecialStartA = 13,
  kSpecialStartB = 14,
  kSpecialStartC = 15,
  kSpecialReaderInit = 34,
};

// The name of a code (1-34), empty for any other.
std::u16string_view SpecialName(int32_t code) noexcept;
// The code of an upper-case name, 0 when it is none.
int32_t nSpecialCode(std::u16string_view name) noexcept;
