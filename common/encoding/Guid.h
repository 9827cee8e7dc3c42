#pragma once
// The 32-digit text form of a GUID: no separators or braces, upper case.
#include <cstdint>

struct KGuid {
  uint32_t data1;
  uint16_t data2;
  uint16_t data3;
  uint8_t data4[8];
};
static_assert(sizeof(KGuid) == 16);

void GuidToText(const KGuid& guid, char16_t* buffer);  // buffer of 33
// Reads the first 32 digits (either case); false when they are not all
// hexadecimal digits (the GUID is then left unchanged).
bool TextToGuid(KGuid* guid, const char16_t* text);
// At least 32 characters, the first 32 hexadecimal digits.
bool bIsGuidText(const char16_t* text);
