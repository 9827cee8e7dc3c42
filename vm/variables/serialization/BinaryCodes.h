#pragma once
// Type codes and fixed sizes of the binary form.
#include <cstdint>

inline constexpr uint32_t kWideStringFlag = 0x80000000;
inline constexpr uint32_t kNullRecordId = 0xFFFFFFFF;
// An object reference followed by the object's own form ("D102").
inline constexpr uint32_t kOwnFormId = 0xFFFFFFFE;
// Bytes of each of the two version headers at the start of a "D102" record.
inline constexpr uint32_t kOwnFormHeaderSize = 12;
inline constexpr uint16_t kVtAssociative = 62;
inline constexpr uint16_t kVtSequence = 113;
// The associative array's query for its key type.
inline constexpr uint32_t kAssocInfoKeyType = 11;

// Bytes of a fixed-size encoding (0 for the variable-size codes).
constexpr uint32_t nFixedBinarySize(uint16_t nCode) noexcept {
  switch (nCode) {
    case 1: case 2: case 6: return 1;
    case 3: case 7: return 2;
    case 4: case 8: case 11: return 4;
    case 5: case 9: case 12: case 14: case 26: case 27: return 8;
    case 10: case 25: case 129: return 10;
    case 24: case 128: return 9;
    default: return 0;
  }
}

// Codes written as one plain value.
constexpr bool bIsSimpleBinaryCode(uint16_t nCode) noexcept {
  return nFixedBinarySize(nCode) != 0 || nCode == 16 || nCode == 17 || nCode == 19 || nCode == 28 || nCode == 81;
}

// The code a class entry stores for a member type.
constexpr uint16_t nStoredTypeCode(uint16_t nCode) noexcept {
  nCode &= 0xfeff;
  switch (nCode) {
    case 18: return 19;
    case 74: return 50;
    case 110: case 121: case 122: case 126: case 127: case 130: case 131: return 16;
    default: return nCode;
  }
}

// Inside a variant record wide and 8-bit dates and times trade codes.
constexpr uint16_t nVariantStoredCode(uint16_t nCode) noexcept {
  switch (nCode) {
    case 24: return 128;
    case 128: return 24;
    case 25: return 129;
    case 129: return 25;
    default: return nCode;
  }
}

// Inner codes of a variant record that carry content (a 32-bit byte count,
// then the bytes); 0, 14 and the reference codes carry none.
constexpr bool bVariantHasContent(uint16_t nCode) noexcept {
  return (nCode >= 1 && nCode <= 12) || (nCode >= 16 && nCode <= 19) || (nCode >= 24 && nCode <= 28) ||
         nCode == 81 || nCode == 110 || nCode == 128 || nCode == 129;
}

// Bytes of a fixed-size variant content (0 for the texts and buffers).
constexpr uint32_t nVariantFixedSize(uint16_t nCode) noexcept {
  switch (nCode) {
    case 1: return 4;
    case 17: return 1;
    case 24: return 8;
    case 25: return 9;
    case 81: return 2;
    case 16: case 18: case 19: case 28: case 110: return 0;
    default: return nFixedBinarySize(nCode);
  }
}

// Enumeration and combination values, written as one text.
constexpr bool bIsValueSetCode(uint16_t nCode) noexcept { return nCode == 135 || nCode == 136; }

// 8-bit strings held in place: length-prefixed, fixed-length, zero-terminated.
constexpr bool bIsInlineAnsiCode(uint16_t nCode) noexcept { return nCode >= 21 && nCode <= 23; }

// Value bytes of a stored numeric of precision p (after its precision and
// scale bytes): the packed storage of that precision, 18 bytes for p 0.
uint32_t nNumericValueBytes(uint8_t nPrecision) noexcept;
