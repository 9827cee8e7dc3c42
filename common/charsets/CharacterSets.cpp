#include "common/charsets/CharacterSets.h"

uint32_t nCharsetToCodePage(uint32_t nCharset) noexcept {
  switch (nCharset) {
    case 0: case 255: return 1252;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 65001: return 65001;
    default: return 0;
  }
}

uint32_t nCharsetToLanguage(uint32_t nCharset) noexcept {
  switch (nCharset) {
    case 128: return 17;
    case 129: case 130: return 18;
    case 134: return 2052;
    case 136: return 1028;
    case 161: return 8;
    case 162: return 31;
    case 163: return 42;
    case 177: return 13;
    case 178: return 1;
    case 186: return 37;
    case 204: return 1049;
    case 222: return 30;
    case 238: return 21;
    default: return 0;
  }
}

uint32_t nLanguageToCharset(uint32_t nLanguageId) noexcept {
  uint32_t nSub = nLanguageId & ~0x3FFu;
  switch (nLanguageId & 0x3FF) {
    case 1: return 178;
    case 2: case 25: case 34: case 35: return 204;
    case 4: return nSub == 0x400 ? 136 : 134;
    case 5: case 14: case 21: case 24: case 27: case 28: case 36: case 47: return 238;
    case 8: return 161;
    case 13: return 177;
    case 17: return 128;
    case 18: return 129;
    case 26: return nSub == 0xC00 ? 204 : 238;
    case 30: return 222;
    case 31: return 162;
    case 37: case 38: case 39: return 186;
    case 42: return 163;
    case 43: case 55: return 65001;
    case 67: return nSub == 0x800 ? 204 : 238;
    default: return 0;
  }
}

namespace {

// Bit 0: may start a name; bit 1: may continue one.
constexpr uint8_t kStart = 3, kDigit = 2;

uint8_t nLowClass(char16_t c) {
  if (c == '!' || c == '#' || c == '$' || c == '@' || c == '_' || c == 0xB0) return kStart;
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return kStart;
  if ((c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || c >= 0xF8) return kStart;
  if (c >= '0' && c <= '9') return kDigit;
  return 0;
}

uint8_t nHighClass(char16_t c) {
  if (c == 0xFF01 || c == 0xFF03 || c == 0xFF04 || c == 0xFF3F) return kStart;
  if ((c >= 0xFF20 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A) || (c >= 0xFF65 && c <= 0xFF9D)) return kStart;
  if (c >= 0xFF10 && c <= 0xFF19) return kDigit;
  return 0;
}

uint8_t nClass(char16_t c) {
  if (c < 0x100) return nLowClass(c);
  if (c >= 0xFF00) return nHighClass(c);
  if ((c >= 0x2000 && c <= 0x209F) || (c >= 0x3000 && c <= 0x303F)) return 0;
  return kStart;
}

}  // namespace

bool bIsIdentifierStart(char16_t ch) noexcept { return (nClass(ch) & 1) != 0; }
bool bIsIdentifierChar(char16_t ch) noexcept { return (nClass(ch) & 2) != 0; }
