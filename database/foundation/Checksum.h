#pragma once
// Small number routines of the engine: the 32-bit checksum of stored
// blocks and the prime test of the hash tables' size classes.
#include <cstdint>

// The wrapping sum of the block's little-endian 32-bit words, then of the
// 0 to 3 remaining bytes one by one; 0 for an empty block.
uint32_t nChecksum32(const void* bytes, uint32_t length) noexcept;
// True for 2 and for odd numbers above 1 without an odd divisor up to n / 3.
bool bIsPrime(uint32_t n) noexcept;
