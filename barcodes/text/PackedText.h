#pragma once
// Text packed three characters to two bytes over four 32-character sets, as
// barcodes carry it, and its unpacking.
#include <cstdint>

enum PackedTextResult : int32_t {
  kPackedOk = 0,
  kPackedCut = 2,        // the text was cut to fit and terminated
  kPackedZeroByte = 4,   // a zero byte inside a pair
  kPackedOverrun = 5,    // an escape runs past the end
};

// Unpacks into `out` (capacity *length bytes, terminated); *length receives
// the number of characters produced, stored or not.
int32_t nStringDeCompressText(uint8_t* out, int32_t* length, const uint8_t* packed, int32_t packedLength) noexcept;
