#pragma once
// Reed-Solomon correction of one QR Code block over GF(256) with the
// primitive polynomial 0x11D, the first consecutive root being alpha^0.
#include <cstddef>
#include <cstdint>
#include <vector>

// Corrects `block` (data then correction codewords) in place; false when the
// errors exceed what `correctionCount` codewords can correct.
bool CorrectErrors(std::vector<uint8_t>* block, int32_t correctionCount) noexcept;

