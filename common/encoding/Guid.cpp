#include "common/encoding/Guid.h"

namespace {

int32_t nHexValue(char16_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

void WriteHex(char16_t* out, uint32_t value, int digits) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  for (int i = digits - 1; i >= 0; --i, value >>= 4) out[i] = char16_t(kDigits[value & 15]);
}

uint32_t nReadHex(const char16_t* text, int digits) {
  uint32_t value = 0;
  for (int i = 0; i < digits; ++i) value = value << 4 | uint32_t(nHexValue(text[i]));
  return value;
}

}  // namespace

void GuidToText(const KGuid& guid, char16_t* buffer) {
  WriteHex(buffer, guid.data1, 8);
  WriteHex(buffer + 8, guid.data2, 4);
  WriteHex(buffer + 12, guid.data3, 4);
  for (int i = 0; i < 8; ++i) WriteHex(buffer + 16 + 2 * i, guid.data4[i], 2);
  buffer[32] = 0;
}

bool bIsGuidText(const char16_t* text) {
  if (!text) return false;
  for (int i = 0; i < 32; ++i)
    if (nHexValue(text[i]) < 0) return false;  // also stops at the terminator
  return true;
}

bool TextToGuid(KGuid* guid, const char16_t* text) {
  if (!bIsGuidText(text)) return false;
  guid->data1 = nReadHex(text, 8);
  guid->data2 = uint16_t(nReadHex(text + 8, 4));
  guid->data3 = uint16_t(nReadHex(text + 12, 4));
  for (int i = 0; i < 8; ++i) guid->data4[i] = uint8_t(nReadHex(text + 16 + 2 * i, 2));
  return true;
}
