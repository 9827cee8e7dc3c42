/*
 * Turns UTF-8 bytes into code points, counts the UTF-16 units they take, and tells which code
 * points are letters and which ASCII sign a wide form stands for. A malformed byte decodes to
 * kInvalidCodePoint with length 1, so a caller that steps by the length still moves on through bad
 * text. The letter and sign tests read constant tables, and nothing is remembered between calls.
 */
#include "compiler/frontend/lexer/CharClasses.h"

namespace {

struct Range {
  char32_t first;
  char32_t last;
};

// Both ends are inclusive. The ASCII entries name the same letters as MakeAsciiClassTable, so a
// change to one belongs in the other too.
constexpr Range kLetterRanges[] = {
    {U'!', U'!'},       {U'#', U'$'},       {U'@', U'Z'},       {U'_', U'_'},       {U'a', U'z'},
    {0x00B0, 0x00B0},   {0x00C0, 0x00D6},   {0x00D8, 0x00F6},   {0x00F8, 0x1FFF},   {0x20A0, 0x2FFF},
    {0x3040, 0xD7FF},   {0xE000, 0xFEFF},   {0xFF01, 0xFF01},   {0xFF03, 0xFF04},   {0xFF20, 0xFF3A},
    {0xFF3F, 0xFF3F},   {0xFF41, 0xFF5A},   {0xFF65, 0xFF9D},   {0x10000, 0x10FFFF},
};

bool bInRanges(char32_t c, const Range* ranges, int n) noexcept {
  for (int i = 0; i < n; ++i)
    if (c >= ranges[i].first && c <= ranges[i].last) return true;
  return false;
}

// Signs that other forms stand for.
struct SignForm {
  char32_t form;
  char32_t sign;
};
constexpr SignForm kSignForms[] = {
    {0x3010, U'['}, {0x3011, U']'}, {0x3001, U','},
};

constexpr char32_t kFullWidthFirst = 0xFF01;
constexpr char32_t kFullWidthLast = 0xFF5E;
constexpr char32_t kFullWidthOffset = 0xFF01 - U'!';

// ASCII signs whose full-width form is accepted.
constexpr char kWidenedSigns[] = "()[]{}+-*/=<>~&|^?:;,.'\"";

bool bIsWidenedSign(char32_t ascii) noexcept {
  for (const char* s = kWidenedSigns; *s; ++s)
    if (char32_t(*s) == ascii) return true;
  return false;
}

}  // namespace

int32_t nUtf8SequenceLength(uint8_t lead) noexcept {
  if (lead < 0x80) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  if (lead < 0xF8) return 4;
  if (lead < 0xFC) return 5;
  if (lead < 0xFE) return 6;
  return 1;
}

CodePoint DecodeUtf8(const char* bytes, int32_t available) noexcept {
  if (available <= 0) return {0, 0};
  uint8_t lead = uint8_t(bytes[0]);
  if (lead < 0x80) return {lead, 1};
  // 0xC0 and 0xC1 could only start overlong forms, and leads from 0xF5 would pass 0x10FFFF, so
  // neither starts a sequence.
  int32_t length = lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3 : lead >= 0xF0 && lead < 0xF5 ? 4 : 0;
  if (length == 0 || length > available) return {kInvalidCodePoint, 1};
  // Keeps the payload bits of the lead. For 0xE4 0xB8 0xAD the mask is 0x0F and leaves 4; the next
  // bytes make it 0x138 and then 0x4E2D.
  char32_t value = lead & (0x7F >> length);
  for (int32_t i = 1; i < length; ++i) {
    uint8_t next = uint8_t(bytes[i]);
    if ((next & 0xC0) != 0x80) return {kInvalidCodePoint, 1};
    value = (value << 6) | (next & 0x3F);
  }
  // Indexed by length: a smaller value was written with more bytes than it needs, such as 0xE0
  // 0x80 0x80 for 0.
  static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kMinimum[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
    return {kInvalidCodePoint, 1};
  return {value, length};
}

int32_t nUtf16UnitsOfWide(const char* text, int32_t bytes) noexcept {
  int32_t units = 0;
  for (int32_t i = 0; i < bytes;) {
    if (uint8_t(text[i]) < 0x80) {
      ++units;
      ++i;
      continue;
    }
    CodePoint c = DecodeUtf8(text + i, bytes - i);
    units += c.value != kInvalidCodePoint && c.value >= 0x10000 ? 2 : 1;
    i += c.length;
  }
  return units;
}

bool bIsWideLetter(char32_t c) noexcept {
  return bInRanges(c, kLetterRanges, int(sizeof kLetterRanges / sizeof kLetterRanges[0]));
}

char32_t CanonicalWideSign(char32_t c) noexcept {
  if (c >= kFullWidthFirst && c <= kFullWidthLast) {
    char32_t ascii = c - kFullWidthOffset;
    // Full-width letters and digits lie in the range too but are not widened signs, so 0xFF21
    // stays itself.
    return bIsWidenedSign(ascii) ? ascii : c;
  }
  for (const SignForm& form : kSignForms)
    if (form.form == c) return form.sign;
  if (c == 0x3002) return U'.';
  return c;
}
