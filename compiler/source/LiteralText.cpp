#include "compiler/source/LiteralText.h"

#include <charconv>
#include <cstring>

#include "common/text/CodePages.h"

namespace {

bool bIsDoubleQuote(char16_t c, bool typographic) noexcept {
  if (c == u'"' || c == 0xFF02) return true;
  return typographic && (c == 0x201C || c == 0x201D || c == 0x300E || c == 0x300F);
}

bool bIsSingleQuote(char16_t c, bool typographic) noexcept {
  if (c == u'\'' || c == 0xFF07) return true;
  return typographic && (c == 0x2018 || c == 0x2019 || c == 0x300C || c == 0x300D);
}

template <class IsQuote>
void Undouble(char16_t* text, IsQuote isQuote) noexcept {
  char16_t* out = text;
  for (const char16_t* in = text; *in; ++in) {
    *out++ = *in;
    if (isQuote(*in) && in[1] == *in) ++in;
  }
  *out = 0;
}

constexpr char16_t kMarkerBoundary = 0x0008;

void DropLeadingMarkers(char16_t* text) noexcept {
  while (text[0] == kMarkerBoundary) {
    char16_t* second = text + 1;
    while (*second && *second != kMarkerBoundary) ++second;
    if (!*second) return;
    size_t rest = 0;
    while (second[1 + rest]) ++rest;
    std::memmove(text, second + 1, (rest + 1) * sizeof(char16_t));
  }
}

}  // namespace

int32_t nLiteralTo1252(const char16_t* text, char (&bytes)[kMaxLiteralBytes]) noexcept {
  int32_t n = 0;
  for (; text[n]; ++n) {
    uint8_t byte = 0;
    if (n + 1 >= kMaxLiteralBytes || !bWideCharTo1252(text[n], &byte)) return -1;
    bytes[n] = char(byte);
  }
  return n;
}

int32_t bParseInt32Literal(const char16_t* text, int32_t* out) noexcept {
  char bytes[kMaxLiteralBytes];
  const int32_t n = nLiteralTo1252(text, bytes);
  if (n < 0) return 0;
  int64_t value = 0;
  auto [end, error] = std::from_chars(bytes, bytes + n, value);
  if (error != std::errc() || end != bytes + n) return 0;
  *out = int32_t(uint32_t(uint64_t(value)));
  return value >= INT32_MIN && value <= INT32_MAX;
}

void UndoubleDoubleQuotes(char16_t* text, bool typographic) noexcept {
  Undouble(text, [typographic](char16_t c) { return bIsDoubleQuote(c, typographic); });
  DropLeadingMarkers(text);
}

void UndoubleSingleQuotes(char16_t* text, bool typographic) noexcept {
  Undouble(text, [typographic](char16_t c) { return bIsSingleQuote(c, typographic); });
}
