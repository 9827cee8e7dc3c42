#include "common/numbertext/NumberConversion.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "common/text/CodePages.h"
#include "common/text/FormatWide.h"
#include "platform/LastError.h"

namespace {

constexpr uint32_t kErrorArithmeticOverflow = 534;
constexpr int32_t kRealTextBytes = 100;
constexpr int32_t kRealFormatBytes = 52;

bool bIsSpace(uint32_t c) { return c == ' ' || (c >= 9 && c <= 13); }

template <typename Char>
int64_t nParse(const Char* pText) {
  const Char* p = pText;
  while (p && bIsSpace(static_cast<std::make_unsigned_t<Char>>(*p))) ++p;
  bool bNegative = false;
  if (p && (*p == '-' || *p == '+')) bNegative = *p++ == '-';
  constexpr uint64_t kLimit = UINT64_MAX / 10;
  // Nine digits always fit in 32 bits, which a 32-bit target adds up faster.
  uint32_t nHead = 0;
  int32_t nHeadDigits = 0;
  for (; nHeadDigits < 9 && p && *p >= '0' && *p <= '9'; ++p, ++nHeadDigits)
    nHead = nHead * 10 + static_cast<uint32_t>(*p - '0');
  uint64_t nValue = nHead;
  bool bDigits = nHeadDigits > 0, bOverflow = false;
  for (; p && *p >= '0' && *p <= '9'; ++p) {
    const auto nDigit = static_cast<uint64_t>(*p - '0');
    bDigits = true;
    if (nValue > kLimit || (nValue == kLimit && nDigit > 5)) bOverflow = true;
    if (!bOverflow) nValue = nValue * 10 + nDigit;
  }
  if (bOverflow) {
    platform::SetLastError(kErrorArithmeticOverflow);
    return -1;
  }
  if (!bDigits) {
    platform::SetLastError(platform::kErrorInvalidParameter);
    return 0;
  }
  return static_cast<int64_t>(bNegative ? 0 - nValue : nValue);
}

char DigitChar(uint32_t nDigit) { return static_cast<char>(nDigit < 10 ? '0' + nDigit : 'a' + nDigit - 10); }

// Digits in reverse order. A 64-bit division is a library call on a 32-bit
// target, so the value is split into chunks of as many digits as fit in 32
// bits, and each chunk is converted with 32-bit arithmetic.
[[gnu::always_inline]] inline int32_t nReverseDigits(uint64_t nValue, uint32_t nBase, char* pDigits) {
  uint32_t nChunk = nBase;
  int32_t nChunkDigits = 1;
  while (nChunk <= UINT32_MAX / nBase) nChunk *= nBase, ++nChunkDigits;
  int32_t n = 0;
  while (nValue > UINT32_MAX) {
    auto nPart = static_cast<uint32_t>(nValue % nChunk);
    nValue /= nChunk;
    for (int32_t i = 0; i < nChunkDigits; ++i, nPart /= nBase) pDigits[n++] = DigitChar(nPart % nBase);
  }
  auto nRest = static_cast<uint32_t>(nValue);
  do {
    pDigits[n++] = DigitChar(nRest % nBase);
    nRest /= nBase;
  } while (nRest);
  return n;
}

template <typename Char>
int32_t nFormatUnsigned(uint64_t nValue, Char* pDestination, uint32_t nBase) {
  if (nBase < 2 || nBase > 36) nBase = 10;
  char digits[65];
  // Base 10 with a constant divisor, which the compiler turns into multiplications.
  const int32_t n = nBase == 10 ? nReverseDigits(nValue, 10, digits) : nReverseDigits(nValue, nBase, digits);
  for (int32_t i = 0; i < n; ++i) pDestination[i] = static_cast<Char>(digits[n - 1 - i]);
  pDestination[n] = 0;
  return n;
}

// Reads the 16-bit unit at an address of any alignment.
char16_t nUnitAt(const void* p, int32_t i) {
  char16_t c;
  std::memcpy(&c, static_cast<const uint8_t*>(p) + 2 * i, sizeof(c));
  return c;
}

}  // namespace

double dWideToDouble(const char16_t* pText) noexcept {
  char text[kRealTextBytes] = {};
  if (!pText) return 0;
  int32_t n = 0;
  for (; pText[n] && n < kRealTextBytes - 1; ++n) {
    uint8_t nByte = '?';
    bWideCharTo1252(pText[n], &nByte);
    text[n] = static_cast<char>(nByte);
  }
  const char* p = text;
  while (bIsSpace(static_cast<uint8_t>(*p))) ++p;
  const bool bNegative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  double d = 0;
  std::from_chars(p, text + n, d);
  return bNegative ? -d : d;
}

char16_t* FormatDoubleG(double d, int32_t nDigits, char16_t* pDestination) noexcept {
  char text[kRealFormatBytes + 8];
  const auto result = std::to_chars(text, text + kRealFormatBytes - 2, d, std::chars_format::general,
                                    nDigits < 1 ? 1 : nDigits);
  int32_t n = result.ec == std::errc() ? static_cast<int32_t>(result.ptr - text) : 0;
  text[n] = 0;
  // The C library form keeps the point of a whole mantissa: "100.", "1.e+20".
  if (n > 0 && !std::strpbrk(text, ".ninf")) {
    char* pExponent = std::strchr(text, 'e');
    const int32_t nAt = pExponent ? static_cast<int32_t>(pExponent - text) : n;
    std::memmove(text + nAt + 1, text + nAt, static_cast<size_t>(n - nAt + 1));
    text[nAt] = '.';
    ++n;
  }
  for (int32_t i = 0; i <= n; ++i) pDestination[i] = nAnsi1252ToWideChar(static_cast<uint8_t>(text[i]));
  return pDestination;
}

void FormatInt64(uint64_t nValue, char16_t* pDestination, uint32_t nBase) noexcept {
  nFormatUnsigned(nValue, pDestination, nBase);
}

void FormatInt64Ansi(uint64_t nValue, char* pDestination) noexcept { nFormatUnsigned(nValue, pDestination, 10); }

int64_t nParseInt64(const char16_t* pText) noexcept { return nParse(pText); }
int64_t nParseInt64Ansi(const char* pText) noexcept { return nParse(pText); }

uint64_t nParseHex64(const char16_t* pText, int32_t* pDigits) noexcept {
  uint64_t nValue = 0;
  int32_t n = 0;
  for (; pText && pText[n]; ++n) {
    const char16_t c = pText[n];
    uint32_t nDigit;
    if (c >= u'0' && c <= u'9') {
      nDigit = c - u'0';
    } else if (c >= u'a' && c <= u'f') {
      nDigit = c - u'a' + 10;
    } else if (c >= u'A' && c <= u'F') {
      nDigit = c - u'A' + 10;
    } else {
      break;
    }
    nValue = nValue * 16 + nDigit;
  }
  if (pDigits) *pDigits = n;
  return nValue;
}

int32_t FormatBounded(char16_t* pDestination, int32_t n, const char16_t* pFormat, ...) noexcept {
  if (n < 0) return -1;
  va_list args;
  va_start(args, pFormat);
  const int32_t nLength = nFormatWide(pDestination, n + 1, pFormat, args);
  va_end(args);
  pDestination[n] = 0;
  return nLength < 0 || nLength > n ? -1 : nLength;
}

int32_t FormatBoundedAnsi(char* pDestination, int32_t n, const char* pFormat, ...) noexcept {
  if (n < 0) return -1;
  va_list args;
  va_start(args, pFormat);
  const int nLength = std::vsnprintf(pDestination, static_cast<size_t>(n) + 1, pFormat, args);
  va_end(args);
  pDestination[n] = 0;
  return nLength < 0 || nLength > n ? -1 : nLength;
}

char* pszWideToAnsiNew(const char16_t* pText) noexcept {
  int32_t nLength = 0;
  while (pText && pText[nLength]) ++nLength;
  auto* pOut = static_cast<char*>(std::calloc(static_cast<size_t>(nLength) + 1, 1));
  if (pOut && nLength > 0) nWideToMultiByte(1252, pText, nLength, pOut, nLength);
  return pOut;
}

char16_t* pszAnsiToWideNew(const char* pText, int32_t nCount, uint32_t nCodePage) noexcept {
  if (nCount < 0) nCount = pText ? static_cast<int32_t>(std::strlen(pText)) : 0;
  auto* pOut = static_cast<char16_t*>(std::calloc(static_cast<size_t>(nCount) + 1, sizeof(char16_t)));
  if (!pOut || nCount == 0) return pOut;
  const int32_t n = nMultiByteToWide(nCodePage, pText, nCount, pOut, nCount);
  pOut[n > 0 ? n : 0] = 0;
  return pOut;
}

int32_t nWcsLenUnaligned(const void* pText) noexcept {
  int32_t n = 0;
  while (pText && nUnitAt(pText, n)) ++n;
  return n;
}

void* WcsNCopyUnaligned(void* pDestination, const void* pSource, int32_t n) noexcept {
  auto* pOut = static_cast<uint8_t*>(pDestination);
  int32_t i = 0;
  for (; i < n && nUnitAt(pSource, i); ++i) std::memcpy(pOut + 2 * i, static_cast<const uint8_t*>(pSource) + 2 * i, 2);
  if (i < n) std::memset(pOut + 2 * i, 0, static_cast<size_t>(n - i) * 2);
  return pDestination;
}

int32_t nAnsiCharToWide(uint32_t nCodePage, const char* pText, void* pDestination) noexcept {
  char16_t out[2] = {};
  const int32_t nText = pText && pText[0] ? (pText[1] ? 2 : 1) : 0;
  const int32_t n = nText ? nMultiByteToWide(nCodePage, pText, nText, out, 1) : 0;
  if (nText && n == 0) return 0;
  out[n] = 0;
  std::memcpy(pDestination, out, static_cast<size_t>(n + 1) * sizeof(char16_t));
  return n + 1;
}

int32_t nWideCharToAnsi(uint32_t nCodePage, const void* pText, char* pDestination) noexcept {
  const char16_t c = nUnitAt(pText, 0);
  char out[3] = {};
  const int32_t n = c ? nWideToMultiByte(nCodePage, &c, 1, out, 2) : 0;
  if (c && n == 0) return 0;
  out[n] = 0;
  std::memcpy(pDestination, out, static_cast<size_t>(n) + 1);
  return n + 1;
}
