/*
 * Converts text between 8-bit code pages and UTF-16 by one of three routes: a unit-by-unit table
 * for 1252, a UTF-8 codec, or an ICU converter opened and closed within the call. Both directions
 * work in two passes, a measuring call with a null destination and then a writing call, and answer
 * 0 on failure. The allocating functions run both passes and hand out terminated malloc'd buffers.
 */
#include "common/text/CodePages.h"

#include <unicode/ucnv.h>

#include <cstdio>
#include <cstdlib>

#include "common/text/Utf8.h"
#include "common/text/WideText.h"
#include "platform/CodePage1252.h"

namespace {

// Units to convert: count -1 takes the terminator along.
template <class Char>
int32_t nMeasureCounted(const Char* text, int32_t count) {
  // The added 1 is the terminator: "abc" with count -1 measures 4, and its zero is then converted
  // like the other units.
  return count >= 0 ? count : nMeasureText(text, -1) + 1;
}

// Code page 1252 maps unit by unit: the count without a destination, 0 when
// the destination is too small.
template <class From, class To, class Map>
int32_t nConvert1252(const From* text, int32_t count, To* destination, int32_t destinationLength, Map map) {
  if (!destination) return count;
  // Checked before the loop, so a destination that is too small stays untouched.
  if (count > destinationLength) return 0;
  for (int32_t i = 0; i < count; ++i) destination[i] = map(text[i]);
  return count;
}

// A UTF-8 codec used in two passes: the count needed without a destination,
// 0 when the destination is too small.
template <class From, class To>
int32_t nConvertUtf8(int32_t (*convert)(const From*, int32_t, To*, int32_t), const From* text, int32_t count,
                     To* destination, int32_t destinationLength) {
  // The codec measures first even when a destination is given, so a short one is refused before
  // anything is stored.
  int32_t needed = convert(text, count, nullptr, 0);
  if (!destination) return needed;
  return needed > destinationLength ? 0 : convert(text, count, destination, destinationLength);
}

// The count of an ICU conversion, 0 on failure; an overflow while only
// measuring still answers the count needed.
int32_t nConverted(UConverter* converter, UErrorCode status, int32_t n, bool measuring) {
  // Closing comes first so that no return path leaks the converter.
  ucnv_close(converter);
  // For a null destination of size 0 ICU reports an overflow while n holds the full length. With a
  // real destination the same status means cut text and answers 0.
  if (status == U_BUFFER_OVERFLOW_ERROR && measuring) return n;
  return U_SUCCESS(status) || status == U_STRING_NOT_TERMINATED_WARNING ? n : 0;
}

// An ICU converter for a Windows code page; null when ICU knows none.
UConverter* pOpenConverter(uint32_t codePage) {
  char name[32];
  UErrorCode status = U_ZERO_ERROR;
  snprintf(name, sizeof name, "windows-%u", codePage);
  UConverter* converter = ucnv_open(name, &status);
  if (U_SUCCESS(status)) return converter;
  // ICU calls return at once when handed a failed status, so it must be cleared before the second
  // name is tried.
  status = U_ZERO_ERROR;
  snprintf(name, sizeof name, "cp%u", codePage);
  converter = ucnv_open(name, &status);
  return U_SUCCESS(status) ? converter : nullptr;
}

uint32_t nEffective(uint32_t codePage) { return codePage == kCodePageSystem ? kCodePage1252 : codePage; }

}  // namespace

bool bWideCharTo1252(char16_t character, uint8_t* out) {
  if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) {
    *out = uint8_t(character);
    return true;
  }
  // The range 0x80 to 0x9F is searched by character, and the position gives the byte: a match at
  // index 5 is byte 0x85.
  for (int i = 0; i < 32; ++i)
    if (k1252High[i] == character) {
      *out = uint8_t(0x80 + i);
      return true;
    }
  return false;
}

bool bWideCharToCodePageByte(uint32_t codePage, char16_t character, uint8_t* out) {
  if (nEffective(codePage) == kCodePage1252) return bWideCharTo1252(character, out);
  char bytes[4];
  char16_t back;
  // A character the page lacks comes out as '?', which is one valid byte, so the count alone
  // proves nothing. Converting back yields '?', which differs from the character, while a real '?'
  // passes. Characters of several bytes fail the count, as those above 0x7F do in UTF-8.
  if (nWideToMultiByte(codePage, &character, 1, bytes, sizeof bytes) != 1 ||
      nMultiByteToWide(codePage, bytes, 1, &back, 1) != 1 || back != character)
    return false;
  *out = uint8_t(bytes[0]);
  return true;
}

char16_t nAnsi1252ToWideChar(uint8_t byte) { return nWide1252(byte); }

int32_t nMultiByteToWide(uint32_t codePage, const char* text, int32_t count, char16_t* destination,
                         int32_t destinationLength) {
  if (!text) return 0;
  count = nMeasureCounted(text, count);
  codePage = nEffective(codePage);
  if (codePage == kCodePage1252)
    return nConvert1252(text, count, destination, destinationLength,
                        [](char byte) { return nAnsi1252ToWideChar(uint8_t(byte)); });
  if (codePage == kCodePageUtf8) return nConvertUtf8(nUtf8ToUtf16, text, count, destination, destinationLength);
  UConverter* converter = pOpenConverter(codePage);
  if (!converter) return 0;
  UErrorCode status = U_ZERO_ERROR;
  int32_t n = ucnv_toUChars(converter, reinterpret_cast<UChar*>(destination),
                            destination ? destinationLength : 0, text, count, &status);
  return nConverted(converter, status, n, !destination);
}

int32_t nWideToMultiByte(uint32_t codePage, const char16_t* text, int32_t count, char* destination,
                         int32_t destinationLength) {
  if (!text) return 0;
  count = nMeasureCounted(text, count);
  codePage = nEffective(codePage);
  if (codePage == kCodePage1252)
    return nConvert1252(text, count, destination, destinationLength, [](char16_t unit) {
      uint8_t byte;
      return bWideCharTo1252(unit, &byte) ? char(byte) : '?';
    });
  if (codePage == kCodePageUtf8) return nConvertUtf8(nUtf16ToUtf8, text, count, destination, destinationLength);
  UConverter* converter = pOpenConverter(codePage);
  if (!converter) return 0;
  UErrorCode status = U_ZERO_ERROR;
  ucnv_setSubstChars(converter, "?", 1, &status);
  // Cleared so that a refused substitution character does not stop the conversion below.
  status = U_ZERO_ERROR;
  int32_t n = ucnv_fromUChars(converter, destination, destination ? destinationLength : 0,
                              reinterpret_cast<const UChar*>(text), count, &status);
  return nConverted(converter, status, n, !destination);
}

bool bAnsiToNewWide(const char* text, int32_t count, uint32_t codePage, char16_t** outText,
                    int32_t* outLength, uint32_t flags) {
  *outText = nullptr;
  *outLength = 0;
  if (!text) return false;
  int32_t needed = nMultiByteToWide(codePage, text, count, nullptr, 0);
  // A result of 0 is valid only for a count of 0; that case goes on to allocate a lone terminator
  // and succeeds with length 0.
  if (needed <= 0 && nMeasureCounted(text, count) > 0) return false;
  auto* buffer = static_cast<char16_t*>(malloc((size_t(needed) + 1) * sizeof(char16_t)));
  if (!buffer) return false;
  int32_t n = needed ? nMultiByteToWide(codePage, text, count, buffer, needed) : 0;
  if (n != needed) {
    free(buffer);
    return false;
  }
  // The extra unit terminates text converted with an explicit count; with count -1 the buffer
  // already ends in a converted zero and this adds another.
  buffer[n] = 0;
  *outText = buffer;
  *outLength = n;
  return true;
}

bool bWideToNewAnsi(const char16_t* text, int32_t, char** outText, int32_t* outLength, uint32_t codePage) {
  *outText = nullptr;
  *outLength = 0;
  if (!text) return false;
  // The count -1 takes the terminator along, so even an empty text needs 1 and 0 can only mean
  // failure. In 1252 "AB" needs 3, which is also the length handed out.
  int32_t needed = nWideToMultiByte(codePage, text, -1, nullptr, 0);
  if (needed <= 0) return false;
  auto* buffer = static_cast<char*>(malloc(size_t(needed) + 1));
  if (!buffer) return false;
  if (nWideToMultiByte(codePage, text, -1, buffer, needed) != needed) {
    free(buffer);
    return false;
  }
  buffer[needed] = 0;
  *outText = buffer;
  *outLength = needed;
  return true;
}
