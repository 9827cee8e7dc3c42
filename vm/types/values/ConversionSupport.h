#pragma once
#include "common/bytebuffer/LittleEndian.h"
// Shared pieces of the conversion routines (for this folder only).
#include <cstdint>
#include <cstring>
#include <string>

#include "common/strings/CRefString.h"

struct SConversionContext {
  uint32_t nFlags;
  uint32_t nCodePage;  // the caller's, or the text service's
};


// String handles held in the operand data.
inline const CRefString& HandleAt(const void* p) { return *static_cast<const CRefString*>(p); }
inline CRefString& HandleAt(void* p) { return *static_cast<CRefString*>(p); }
// The zero-terminated heap texts of types 18 and 110 (null is empty).
inline const char* AnsiHeapText(const void* p) {
  const char* pText = LoadValue<const char*>(p);
  return pText ? pText : "";
}
inline const char16_t* WideHeapText(const void* p) {
  const char16_t* pText = LoadValue<const char16_t*>(p);
  return pText ? pText : u"";
}

std::u16string WidenText(const char* pText, size_t n, uint32_t nCodePage);
std::string NarrowText(const char16_t* pText, size_t n, uint32_t nCodePage);
inline std::u16string WidenAscii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// The decimal digits of a boolean or integer (types 1-9, 14, 15) written
// into the buffer; their count, or 0 for other types.
constexpr size_t kIntegerTextSize = 24;
size_t nIntegerText(const void* pSource, uint32_t nType, char (&buffer)[kIntegerTextSize]);
// The text a number, date-time or duration is written as (types 1-15, 26,
// 27); false for other types.
bool bNumberText(const void* pSource, uint32_t nType, std::string* pOut);
// The 8-bit text a number is read from: wide texts (16, 110) in code page
// 1252 cut to 100 bytes, 8-bit texts (18, 19) as they are; false for others.
bool bTextToReadNumberFrom(const void* pSource, uint32_t nType, std::string* pOut);
// The wide text a text source holds (16, 20, 24, 25, 110, 148, 149, 17, 18,
// 19, 134, 128, 129, 81) converted with the context's code page.
bool bWideTextOf(const void* pSource, uint32_t nType, const SConversionContext& context, std::u16string* pOut);

// Reading numbers from 8-bit text the way the C library's atoi64 and atof do.
int64_t ReadInt64Text(const std::string& text);
double ReadDoubleText(const std::string& text);

// Truncation toward zero into 64 bits; reals outside saturate, not-a-number
// is 0 (a plain cast of those is undefined).
int64_t TruncateToInt64(double d);

// Per-target conversions; the pair has been checked against the table.
int nConvertToNumber(const void* pSource, uint32_t nSourceType, void* pDestination, uint32_t nDestinationType,
                     const SConversionContext& context);
int nConvertToText(const void* pSource, uint32_t nSourceType, void* pDestination, uint32_t nDestinationType,
                   const SConversionContext& context);
int nConvertToDateOrTime(const void* pSource, uint32_t nSourceType, void* pDestination,
                         uint32_t nDestinationType, const SConversionContext& context);
// The content a shared data reference (30) gives, as text or bytes,
// converted to a text or buffer target: 104 for an empty reference, 114 when
// it cannot be read.
int nConvertSharedData(const void* pSource, void* pDestination, uint32_t nDestinationType,
                       const SConversionContext& context);
int nConvertToBuffer(const void* pSource, uint32_t nSourceType, void* pDestination, uint32_t nDestinationType,
                     const SConversionContext& context);
