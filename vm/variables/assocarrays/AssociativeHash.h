#pragma once
// The hash of fixed-size integer keys (codes 4, 8: four bytes; 5, 9: eight):
// a multiplicative hash over their bytes (read little-endian, as stored)
// whose high bits pick the bucket with one multiplication (no modulo), so
// that the chain walk of integer keys stays short enough to inline.
#include <cstdint>

constexpr uint32_t kAssocGoldenMultiplier = 0x9E3779B1u;

inline uint32_t nAssocLoadWord(const uint8_t* p) noexcept {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline uint32_t nHashInteger(const uint8_t* p, uint32_t nBytes, uint32_t t) noexcept {
  uint32_t h = (nAssocLoadWord(p) ^ t) * kAssocGoldenMultiplier;
  if (nBytes == 8) h = (nAssocLoadWord(p + 4) ^ (h >> 15) ^ h) * kAssocGoldenMultiplier;
  return h;
}

inline uint32_t nScaleToBuckets(uint32_t h, uint32_t nBuckets) noexcept {
  return uint32_t((uint64_t(h) * nBuckets) >> 32);
}
