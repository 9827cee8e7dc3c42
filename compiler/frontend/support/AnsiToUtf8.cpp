#include "compiler/frontend/support/AnsiToUtf8.h"

#include <cstring>

#include "common/text/CodePages.h"

namespace {

int32_t nUtf8Length(char16_t c) noexcept { return c < 0x80 ? 1 : c < 0x800 ? 2 : 3; }

void WriteUtf8(char16_t c, char* out) noexcept {
  if (c < 0x80) {
    out[0] = char(c);
  } else if (c < 0x800) {
    out[0] = char(0xC0 | (c >> 6));
    out[1] = char(0x80 | (c & 0x3F));
  } else {
    out[0] = char(0xE0 | (c >> 12));
    out[1] = char(0x80 | ((c >> 6) & 0x3F));
    out[2] = char(0x80 | (c & 0x3F));
  }
}

int32_t nRunEnd(const char* text, int32_t at, int32_t count) noexcept {
  while (at < count && uint8_t(text[at]) >= 0x80) ++at;
  return at;
}

// Converts one run of high bytes; the bytes written, or 0 when it does not fit.
int32_t nConvertRun(const char* run, int32_t length, char* destination, int32_t room) noexcept {
  if (nAnsiToUtf8Length(run, length) > room) return 0;
  int32_t written = 0;
  for (int32_t i = 0; i < length; ++i) {
    char16_t c = nAnsi1252ToWideChar(uint8_t(run[i]));
    WriteUtf8(c, destination + written);
    written += nUtf8Length(c);
  }
  return written;
}

}  // namespace

int32_t nAnsiToUtf8Length(const char* text, int32_t count) noexcept {
  int32_t length = 0;
  for (int32_t i = 0; i < count; ++i) {
    uint8_t byte = uint8_t(text[i]);
    if (byte < 0x80) ++length;
    else length += nUtf8Length(nAnsi1252ToWideChar(byte));
  }
  return length;
}

int32_t nAnsiToUtf8(const char* text, int32_t count, char* destination, int32_t size) noexcept {
  int32_t written = 0;
  for (int32_t i = 0; i < count;) {
    if (written == size) return written;
    if (uint8_t(text[i]) < 0x80) {
      destination[written++] = text[i++];
      continue;
    }
    int32_t end = nRunEnd(text, i, count);
    int32_t converted = nConvertRun(text + i, end - i, destination + written, size - written);
    if (converted == 0) return 0;
    written += converted;
    i = end;
  }
  std::memset(destination + written, 0, size_t(size - written));
  return written;
}
