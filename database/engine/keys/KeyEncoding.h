#pragma once
// Index keys: each value of an item becomes a key part whose bytes sort,
// by a plain byte comparison, in the order of the values.
#include <cstdint>

// Key part types of the key components.
enum KeyPartType : uint32_t {
  kKeyText8 = 1, kKeyText8b = 12,
  kKeyInt8 = 2, kKeyInt8b = 19,
  kKeyInt16 = 3, kKeyInt32 = 4, kKeyInt64 = 5, kKeyInt64b = 16,
  kKeyFloat4 = 6, kKeyFloat8 = 7,
  kKeyUInt8 = 8, kKeyUInt8b = 18, kKeyUInt16 = 9, kKeyUInt32 = 10, kKeyUInt32b = 23, kKeyUInt64 = 11,
  kKeyTenBytes = 14, kKeyTwoWords = 15, kKeyByteString = 17,
  kKeyText16 = 20, kKeyText16b = 21,
  kKeyRaw = 24,
};

// Flags of a Unicode part: by collation weight, or by code point.
inline constexpr uint32_t kKeyCollate = 1;
inline constexpr uint32_t kKeyCodePoint = 2;

// Writes the key part of the value (in memory order) into the key buffer
// of the key length; answers the length written. A type without an
// encoding gives 0. Unsupported Unicode flags raise 72353.
uint32_t nEncodeKeyPart(uint8_t* key, uint32_t keyLength, const uint8_t* value, uint32_t valueLength, uint32_t type,
                        uint32_t flags);
// 8-bit text: copied and zero-filled, the last key byte 0.
uint32_t nEncodeTextKey(uint8_t* key, uint32_t keyLength, const uint8_t* text, uint32_t textLength) noexcept;
// UTF-16 text (lengths in bytes): copied and zero-filled, the last unit 0;
// flag 2 stores the units big-endian. Flag 1 asks for an order no byte
// image gives (collated keys are compared by their item's collation): it
// raises 72353 as the other unsupported flags do.
uint32_t nEncodeUnicodeKey(uint8_t* key, uint32_t keyLength, const uint8_t* text, uint32_t textLength,
                           uint32_t flags);
// The key plus one, read big-endian: false when it was all 0xFF bytes,
// which it stays.
bool bNextKey(uint8_t* key, uint32_t length) noexcept;
