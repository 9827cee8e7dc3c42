#include "common/encoding/Base64.h"

#include <cstdlib>

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

bool bSkipped(char c) { return c == '\r' || c == '\n' || c == ' ' || c == '\t'; }
}  // namespace

bool bBase64Encode(const uint8_t* bytes, uint32_t count, char** outText, uint32_t* outLength) {
  *outText = nullptr;
  *outLength = 0;
  uint64_t length = (uint64_t(count) + 2) / 3 * 4;
  if (length >= UINT32_MAX) return false;
  auto* text = static_cast<char*>(malloc(size_t(length) + 1));
  if (!text) return false;
  char* out = text;
  for (uint32_t i = 0; i < count; i += 3) {
    uint32_t left = count - i;
    uint32_t group = uint32_t(bytes[i]) << 16 | (left > 1 ? uint32_t(bytes[i + 1]) << 8 : 0) |
                     (left > 2 ? bytes[i + 2] : 0);
    *out++ = kAlphabet[group >> 18 & 63];
    *out++ = kAlphabet[group >> 12 & 63];
    *out++ = left > 1 ? kAlphabet[group >> 6 & 63] : '=';
    *out++ = left > 2 ? kAlphabet[group & 63] : '=';
  }
  *out = 0;
  *outText = text;
  *outLength = uint32_t(length);
  return true;
}

uint32_t nBase64Value(char character) {
  auto c = static_cast<unsigned char>(character);
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return c;
}

uint32_t nBase64Decode(const char* text, uint32_t length, uint8_t* output) {
  uint32_t written = 0, symbols = 0, padding = 0, group = 0;
  for (uint32_t i = 0; text && i < length; ++i) {
    char c = text[i];
    if (bSkipped(c)) continue;
    if (c == '=') ++padding;
    group = group << 6 | (c == '=' ? 0 : nBase64Value(c) & 0xFF);
    if (++symbols < 4) continue;
    uint32_t keep = padding >= 2 ? 1 : 3 - padding;
    for (uint32_t k = 0; k < keep; ++k) output[written++] = uint8_t(group >> (16 - 8 * k));
    symbols = padding = group = 0;
  }
  // A last group without padding: two symbols give one byte, three give two.
  if (symbols >= 2 && padding == 0) {
    group <<= 6 * (4 - symbols);
    for (uint32_t k = 0; k + 1 < symbols; ++k) output[written++] = uint8_t(group >> (16 - 8 * k));
  }
  output[written] = 0;
  return written;
}
