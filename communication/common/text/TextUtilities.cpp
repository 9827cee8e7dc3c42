#include "communication/common/text/TextUtilities.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/text/TextCompare.h"
#include "common/text/TextService.h"

namespace {

constexpr uint32_t kMapFoldCase = 1;
constexpr uint32_t kMapLowerCase = 0x100;
constexpr uint32_t kMapRunLocale = 0x10000000;
constexpr int32_t kDefaultCharset = 127;

size_t WideLength(const char16_t* text) noexcept { return text ? std::char_traits<char16_t>::length(text) : 0; }

int32_t MapInPlace(char16_t* text, uint32_t flags) noexcept {
  int32_t result = 0;
  for (; text && *text; ++text) result = nMapCharW(flags, text, *text);
  return result;
}

bool bOdd(const void* p) noexcept { return (reinterpret_cast<uintptr_t>(p) & 1) != 0; }

}  // namespace

int32_t WcsFoldCaseInPlace(char16_t* text) noexcept { return MapInPlace(text, kMapFoldCase); }
int32_t WcsLowerInPlace(char16_t* text) noexcept { return MapInPlace(text, kMapLowerCase); }

int32_t nMapCharW(uint32_t flags, char16_t* out, char16_t character) noexcept {
  CTextService* service = pTextService();
  uint32_t locale = kTextLocaleFrench;
  if (flags & kMapRunLocale) {
    flags &= ~kMapRunLocale;
    locale = service ? service->nProjectLocale() : kTextLocaleUser;
  }
  char16_t mapped = 0;
  const int32_t result = service ? service->nMapWide(locale, flags, &mapped, 1, &character, 1) : 0;
  if (out) *out = result > 0 ? mapped : 0;
  return result;
}

int32_t nMapCharWAlias(uint32_t flags, char16_t* out, char16_t character) noexcept {
  return nMapCharW(flags, out, character);
}

int32_t nCompareTextFold(const char16_t* a, const char16_t* b, uint32_t flags) noexcept {
  return nCompareText(a, b, flags | kTextUpperCase);
}

const char16_t* pszFindNoCaseMapped(const char16_t* text, const char16_t* pattern) noexcept {
  if (!text || !pattern) return nullptr;
  const size_t n = WideLength(pattern);
  for (const char16_t* start = text;; ++start) {
    size_t i = 0;
    for (; i < n && start[i]; ++i) {
      char16_t a = 0, b = 0;
      nMapCharW(kMapFoldCase, &a, start[i]);
      nMapCharW(kMapFoldCase, &b, pattern[i]);
      if (a != b) break;
    }
    if (i == n) return start;
    if (!*start) return nullptr;
  }
}

int32_t nServiceCharset(uintptr_t) noexcept {
  CTextService* service = pTextService();
  const int32_t charset = service ? service->nCharset() : kDefaultCharset;
  return charset == kDefaultCharset ? 0 : charset;
}

int32_t nCopyWideTrunc(char16_t* buffer, int32_t size, const char16_t* text, bool* cut) noexcept {
  const int32_t length = int32_t(WideLength(text));
  if (cut) *cut = size <= length && length > 0;
  if (!buffer || size <= 0) return 0;
  const int32_t copied = size > length ? length : size - 1;
  if (copied > 0) std::memcpy(buffer, text, size_t(copied) * 2);
  buffer[copied] = 0;
  return copied;
}

int32_t nAppendWideTrunc(char16_t* buffer, int32_t size, const char16_t* text, bool* cut) noexcept {
  const int32_t used = int32_t(WideLength(buffer));
  if (!buffer || used >= size) {
    if (cut) *cut = WideLength(text) > 0;
    return 0;
  }
  return nCopyWideTrunc(buffer + used, size - used, text, cut);
}

int32_t nCopyWideBoundedAlias(char16_t* buffer, int32_t size, const char16_t* text, int32_t count,
                              bool* cut) noexcept {
  const int32_t length = int32_t(WideLength(text));
  const int32_t wanted = count < 0 || count > length ? length : count;
  if (cut) *cut = wanted > 0 && wanted > size - 1;
  if (!buffer || size <= 0) return 0;
  const int32_t copied = wanted < size ? wanted : size - 1;
  if (copied > 0) std::memcpy(buffer, text, size_t(copied) * 2);
  buffer[copied] = 0;
  return copied;
}

int32_t nAppendWideBounded(char16_t* buffer, int32_t size, const char16_t* text, int32_t count, bool* cut) noexcept {
  const int32_t used = int32_t(WideLength(buffer));
  if (!buffer || used >= size) {
    if (cut) *cut = WideLength(text) > 0 && count != 0;
    return 0;
  }
  return nCopyWideBoundedAlias(buffer + used, size - used, text, count, cut);
}

int32_t nCopyWideN(const char16_t* source, int32_t count, char16_t* buffer, int32_t room, bool* cut) noexcept {
  if (count < 0) count = int32_t(WideLength(source)) + 1;
  if (room == 0) {
    if (cut) *cut = false;
    return count;
  }
  const int32_t copied = count < room ? count : room;
  if (cut) *cut = copied < count;
  if (buffer && source && copied > 0) std::memcpy(buffer, source, size_t(copied) * 2);
  return copied;
}

char16_t* pszAllocWide(size_t n) noexcept { return static_cast<char16_t*>(std::malloc((n + 1) * 2)); }
char* pszAllocAnsi(size_t n) noexcept { return static_cast<char*>(std::malloc(n + 1)); }

char* pszDupAnsiN(size_t n, const char* text) noexcept {
  char* copy = pszAllocAnsi(n);
  if (!copy) return nullptr;
  std::strncpy(copy, text ? text : "", n);
  copy[n] = 0;
  return copy;
}

char16_t* pszDupWideNAny(size_t n, const void* text) noexcept {
  char16_t* copy = pszAllocWide(n);
  if (!copy) return nullptr;
  if (text) std::memcpy(copy, text, n * 2);  // byte by byte: any alignment
  copy[n] = 0;
  return copy;
}

void FreeIfSet(void* block) noexcept {
  if (block) std::free(block);
}

void FreeBlock(void* block) noexcept { std::free(block); }

void WcsCopyUnaligned(void* destination, const void* source) noexcept {
  if (!destination || !source) return;
  if (!bOdd(destination) && !bOdd(source)) {
    const auto* from = static_cast<const char16_t*>(source);
    std::memcpy(destination, from, (WideLength(from) + 1) * 2);
    return;
  }
  const auto* from = static_cast<const uint8_t*>(source);
  auto* to = static_cast<uint8_t*>(destination);
  for (;; from += 2, to += 2) {
    to[0] = from[0];
    to[1] = from[1];
    if (!from[0] && !from[1]) return;
  }
}

const char16_t* pszFindWideN(const char16_t* text, const char16_t* pattern, int32_t n) noexcept {
  if (!text) return nullptr;
  const int32_t m = int32_t(WideLength(pattern));
  if (m == 0) return text;
  for (int32_t i = 0; i <= n - m; ++i) {
    if (!text[i]) return nullptr;
    if (std::char_traits<char16_t>::compare(text + i, pattern, size_t(m)) == 0) return text + i;
  }
  return nullptr;
}

const char* pszFindAnsiN(const char* text, const char* pattern, int32_t n) noexcept {
  if (!text) return nullptr;
  const size_t m = pattern ? std::strlen(pattern) : 0;
  if (m == 0) return text;
  for (int32_t i = 0; i + int32_t(m) <= n && text[i]; ++i)
    if (std::strncmp(text + i, pattern, m) == 0) return text + i;
  return nullptr;
}

const char* pszFindAnsiLastFrom(const char* text, int32_t position, const char* pattern) noexcept {
  if (!text || !pattern) return nullptr;
  const size_t m = std::strlen(pattern);
  for (int32_t i = position; i >= 0; --i)
    if (std::strncmp(text + i, pattern, m) == 0) return text + i;
  return nullptr;
}

void TrimRightAnsi(char* text) noexcept {
  if (!text) return;
  size_t n = std::strlen(text);
  while (n > 0 && std::isspace(static_cast<unsigned char>(text[n - 1]))) --n;
  text[n] = 0;
}

void TrimLeftAnsiChar(char* text, char byte) noexcept {
  if (!text) return;
  size_t skip = 0;
  while (text[skip] && text[skip] == byte) ++skip;
  if (skip) std::memmove(text, text + skip, std::strlen(text + skip) + 1);
}

bool bIsAsciiDigit(uint32_t c) noexcept { return c >= '0' && c <= '9'; }
bool bIsAsciiUpper(uint32_t c) noexcept { return c >= 'A' && c <= 'Z'; }
bool bIsAsciiLower(uint32_t c) noexcept { return c >= 'a' && c <= 'z'; }
