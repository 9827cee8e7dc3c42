#include "communication/common/text/CodePageConversions.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/decimal/Decimal.h"
#include "common/numbertext/NumberConversion.h"
#include "common/text/CodePages.h"
#include "platform/CodePage1252.h"

namespace {

constexpr uint32_t kPrecomposed = 1;
constexpr uint16_t kNoByte = 0x100;

// The byte of every character, kNoByte when code page 1252 has none.
struct SReverseTable {
  std::array<uint16_t, 65536> bytes;
  SReverseTable() : bytes() {
    for (uint32_t c = 0; c < 65536; ++c) bytes[c] = kNoByte;
    for (uint32_t b = 0; b < 256; ++b) bytes[nWide1252(static_cast<unsigned char>(b))] = uint16_t(b);
  }
};

const SReverseTable& Reverse() noexcept {
  static const SReverseTable table;
  return table;
}

size_t AnsiLength(const char* text) noexcept { return text ? std::strlen(text) : 0; }
size_t WideLength(const char16_t* text) noexcept { return text ? std::char_traits<char16_t>::length(text) : 0; }

// Eight characters below 0x80 at once: the common run of protocol text.
bool bAsciiRun(const char16_t* text) noexcept {
  uint64_t a, b;
  std::memcpy(&a, text, 8);
  std::memcpy(&b, text + 4, 8);
  return ((a | b) & 0xFF80FF80FF80FF80ull) == 0;
}

}  // namespace

bool bIs1252Char(char16_t character) noexcept { return Reverse().bytes[character] != kNoByte; }

void Bytes1252ToWide(const uint8_t* bytes, size_t n, char16_t* out) noexcept {
  for (size_t i = 0; i < n; ++i) out[i] = nWide1252(bytes[i]);
}

size_t nWideTo1252(const char16_t* text, size_t n, uint8_t* out) noexcept {
  const auto& table = Reverse().bytes;
  size_t unmapped = 0, i = 0;
  while (i < n) {
    if (i + 8 <= n && bAsciiRun(text + i)) {
      for (size_t k = 0; k < 8; ++k) out[i + k] = uint8_t(text[i + k]);
      i += 8;
      continue;
    }
    const uint16_t byte = table[text[i]];
    unmapped += byte == kNoByte;
    out[i++] = byte == kNoByte ? uint8_t(kUnmappedByte) : uint8_t(byte);
  }
  return unmapped;
}

int32_t n1252ToWide(const char* text, int32_t length, char16_t* buffer, int32_t room) noexcept {
  if (length < 0) length = int32_t(AnsiLength(text)) + 1;
  if (!buffer || room <= 0) return length;
  const int32_t n = length < room ? length : room;
  if (text) Bytes1252ToWide(reinterpret_cast<const uint8_t*>(text), size_t(n), buffer);
  return text ? n : 0;
}

char* pszWideToNew1252(const char16_t* text, int32_t count) noexcept {
  if (count < 0) count = int32_t(WideLength(text));
  char* out = static_cast<char*>(std::calloc(size_t(count) + 1, 1));
  if (out && text && count > 0) nWideTo1252(text, size_t(count), reinterpret_cast<uint8_t*>(out));
  return out;
}

bool bWideToNewAnsiN(const char16_t* text, int32_t count, char** out, int32_t* outLength,
                     uint32_t codePage) noexcept {
  *out = nullptr;
  *outLength = 0;
  const int32_t needed = nWideToMultiByte(codePage, text, count, nullptr, 0);
  if (needed <= 0) return false;
  char* buffer = static_cast<char*>(std::malloc(size_t(needed) + 1));
  if (!buffer) return false;
  const int32_t written = nWideToMultiByte(codePage, text, count, buffer, needed);
  if (written <= 0) {
    std::free(buffer);
    return false;
  }
  buffer[written] = 0;
  *out = buffer;
  *outLength = written;
  return true;
}

bool bConvertCodePage(const char* text, int32_t length, uint32_t fromCodePage, char** out, int32_t* outLength,
                      uint32_t toCodePage) noexcept {
  *out = nullptr;
  *outLength = 0;
  if (length < 0) length = int32_t(AnsiLength(text));
  if (fromCodePage == toCodePage) {
    char* copy = static_cast<char*>(std::malloc(size_t(length) + 1));
    if (!copy) return false;
    if (length > 0) std::memcpy(copy, text, size_t(length));
    copy[length] = 0;
    *out = copy;
    *outLength = length;
    return true;
  }
  char16_t* wide = nullptr;
  int32_t wideLength = 0;
  const uint32_t flags = fromCodePage == kCodePageUtf8 ? 0 : kPrecomposed;
  if (!bAnsiToNewWide(text, length, fromCodePage, &wide, &wideLength, flags)) return false;
  const bool converted = bWideToNewAnsiN(wide, wideLength, out, outLength, toCodePage);
  std::free(wide);
  return converted;
}

double dDecimalToDouble(const SDecimal& value) noexcept {
  char16_t text[kDecimalTextSize];
  FormatDecimalText(text, value);
  return dWideToDouble(text);
}

bool bIsNt61OrLater() noexcept { return false; }
