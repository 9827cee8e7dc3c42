#pragma once
#include <cstdint>

// Type codes of typed values. The low byte is the type; bit 0x0100 marks a
// Null value and bit 0x0400 is a second marker carried the same way.
enum TypeCode : uint16_t {
  kTypeEmpty = 0,
  kTypeBoolean = 1,
  kTypeUInt8 = 2,
  kTypeUInt16 = 3,
  kTypeUInt32 = 4,
  kTypeUInt64 = 5,
  kTypeInt8 = 6,
  kTypeInt16 = 7,
  kTypeInt32 = 8,
  kTypeInt64 = 9,
  kTypeCurrency = 10,       // 10-byte fixed point, scaled by 1 000 000
  kTypeReal32 = 11,
  kTypeReal64 = 12,
  kTypeNumeric = 13,        // pointer to a numeric object
  kTypeInt32Wide = 14,      // 32-bit integer widened to 64 bits by the operations
  kTypeInt32Alias = 15,     // accepted and stored as kTypeInt32
  kTypeString = 16,         // CRefString of 16-bit text
  kTypeChar = 17,           // 8-bit character
  kTypeOwnAnsiText = 18,    // owned zero-terminated 8-bit text
  kTypeAnsiString = 19,     // CRefString of 8-bit text
  kTypeDateText = 24,       // YYYYMMDD, wide
  kTypeTimeText = 25,       // HHMMSSmmm, wide
  kTypeDateTime = 26,
  kTypeDuration = 27,
  kTypeBuffer = 28,         // CRefString of bytes
  kTypeMemoryRef = 29,      // pointer and byte count, not owned
  kTypeSharedData = 30,     // counted object
  kTypeVariant = 31,        // variant variable: one whole typed value
  kTypeCountedObject = 50,  // counted object, may be null
  kTypeFont = 65,           // CFontDesc
  kTypeWideChar = 81,
  kTypeValueArray = 83,     // CValueArray
  kTypeElementRef = 108,
  kTypeOwnWideText = 110,   // owned zero-terminated wide text
  kTypeTypeValue = 111,     // reference to a type description
  kTypeAnsiDateText = 128,  // YYYYMMDD, 8-bit
  kTypeAnsiTimeText = 129,  // HHMMSSmmm, 8-bit
  kTypeEnumeration = 135,
  kTypeCombination = 136,
  kTypeInterface141 = 141,
  kTypeInterface142 = 142,
  kTypeInterface143 = 143,
  kTypeEnumName = 148,         // wide string made from an enumeration value
  kTypeCombinationNames = 149, // wide string made from a combination value
};

// Text type codes whose base code nTextTypeBase answers.
enum TextTypeCode : uint16_t {
  kTypeText1252 = 121,
  kTypeText1252Wide = 122,
  kTypeTextDefault = 126,
  kTypeTextDefaultWide = 127,
  kTypeTextService = 130,
  kTypeTextServiceWide = 131,
};

constexpr uint16_t kTypeNullBit = 0x0100;
constexpr uint16_t kTypeMarkerBit = 0x0400;
constexpr uint16_t kTypeMarkerBits = kTypeNullBit | kTypeMarkerBit;
// Comparisons of type codes ignore the Null bit.
constexpr uint16_t kTypeCompareMask = 0xfeff;

constexpr uint8_t LowType(uint16_t code) { return static_cast<uint8_t>(code & 0xff); }
constexpr bool IsNullCode(uint16_t code) { return (code & kTypeNullBit) != 0; }
// The text types, the Null bit aside: the wide texts 16, 20, 81 and 110
// and the 8-bit texts 17-19, 21-23 and 134.
constexpr bool IsTextTypeCode(uint16_t code) {
  const uint8_t low = LowType(code);
  return (low >= kTypeString && low <= 23) || low == kTypeWideChar || low == kTypeOwnWideText || low == 134;
}

// Result codes of the value, string and conversion routines: 0 success,
// 1-99 success with a warning, 100 and above failure.
enum ValueResult : int {
  kResultOk = 0,
  kResultOutOfRange = 1,      // out of range or imprecise; the value was still produced
  kResultOddByteCount = 5,    // odd byte count turned into wide text
  kResultFirstFailure = 100,
  kResultNoMemory = 100,
  kResultDivisionByZero = 101,
  kResultEmptyValue = 102,
  kResultNotConvertible = 104,
  kResultNotSupported = 105,
  kResultNotComparable = 106,
  kResultTooLong = 108,
  kResultInvalidDate = 110,
  kResultNegativeTime = 111,
  kResultDurationTooShort = 112,
  kResultUnreadableData = 114,
  kResultByteOutOfRange = 115,
};

constexpr bool IsFailure(int result) { return result > 99; }

// nTextTypeBase: the base code, code page and flags of a text type code
// (121, 122, 126, 127, 130, 131 and the owned texts 18 and 110); any other
// code is answered unchanged with code page 0 and no flags.
void nTextTypeBase(uint16_t code, bool bWant8Bit, bool bSetFlag, uint16_t* pBase,
                   uint32_t* pCodePage, uint32_t* pFlags) noexcept;
