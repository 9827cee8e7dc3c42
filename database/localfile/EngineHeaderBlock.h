#pragma once
// The 70-byte block every engine file stores right after its common
// 20-byte header: two names (cp1252, 33 bytes each with their NUL), the
// state byte, the flags (marked, records enciphered and by which kind) and
// the cipher and packing modes of the record buffer.
#include <cstdint>
#include <string>

inline constexpr uint32_t kEngineHeaderBlockSize = 70;
inline constexpr uint32_t kEngineHeaderNameChars = 32;
inline constexpr uint32_t kEngineHeaderStateOffset = 66;

// Cipher kinds of enciphered records.
enum : uint32_t {
  kCipherKindPlain = 2050,
  kCipherKind2051 = 2051,
  kCipherKind2052 = 2052,
};

struct SEngineHeaderBlock {
  std::u16string name1, name2;  // at most 32 characters each
  uint8_t state = 0;
  bool marked = false;
  bool enciphered = false;
  uint32_t cipherKind = kCipherKindPlain;
  uint8_t cipherMode = 0;
  uint8_t packMode = 0;
  bool operator==(const SEngineHeaderBlock&) const = default;
};

// The names are cut to 32 characters; characters cp1252 lacks become "?".
// Without encipherment the kind is written as plain.
void EncodeEngineHeaderBlock(const SEngineHeaderBlock& block, uint8_t bytes[kEngineHeaderBlockSize]);
// Any 70 bytes decode: a name without its NUL ends at its 33rd byte, and
// the kind bits count only with the encipherment bit.
SEngineHeaderBlock DecodeEngineHeaderBlock(const uint8_t bytes[kEngineHeaderBlockSize]);
