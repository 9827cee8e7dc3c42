#pragma once
// The character classes of the lexer over code points, and the canonical
// form of the signs: full-width forms, CJK brackets and punctuation stand for
// the ASCII sign they look like, so text typed with an input method for
// Chinese or Japanese reads as the same operators.
#include <cstdint>

// One decoded code point and its length in UTF-8 bytes; a byte that starts
// no valid sequence is a code point of its own (length 1, kInvalidCodePoint).
struct CodePoint {
  char32_t value;
  int32_t length;
};
inline constexpr char32_t kInvalidCodePoint = 0xFFFFFFFF;

// Decodes at most available bytes; length 0 when none are available.
CodePoint DecodeUtf8(const char* bytes, int32_t available) noexcept;
// Bytes a lead byte announces (0xFE and 0xFF count as one).
int32_t nUtf8SequenceLength(uint8_t lead) noexcept;
// UTF-16 units of UTF-8 text.
int32_t nUtf16UnitsOfWide(const char* text, int32_t bytes) noexcept;
inline int32_t nUtf16Units(const char* text, int32_t bytes) noexcept {
  int32_t i = 0;
  for (; i + 4 <= bytes; i += 4) {
    uint32_t four;
    __builtin_memcpy(&four, text + i, 4);
    if (four & 0x80808080u) break;
  }
  for (; i < bytes; ++i)
    if (uint8_t(text[i]) >= 0x80) return i + nUtf16UnitsOfWide(text + i, bytes - i);
  return bytes;
}

// The classes of the ASCII characters, one bit each, in one table.
enum AsciiClass : uint8_t {
  kAsciiLetter = 1 << 0,  // letters, "_", "!", "#", "$" and "@"
  kAsciiDigit = 1 << 1,
  kAsciiHexLetter = 1 << 2,
  kAsciiPoint = 1 << 3,
};
struct AsciiClassTable {
  uint8_t classes[0x80];
};
constexpr AsciiClassTable MakeAsciiClassTable() noexcept {
  AsciiClassTable table{};
  for (int c = 0; c < 0x80; ++c) {
    bool letter = (c >= 'a' && c <= 'z') || (c >= '@' && c <= 'Z') || c == '_' || c == '!' || c == '#' || c == '$';
    table.classes[c] = uint8_t((letter ? kAsciiLetter : 0) | (c >= '0' && c <= '9' ? kAsciiDigit : 0) |
                               ((c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f') ? kAsciiHexLetter : 0) |
                               (c == '.' ? kAsciiPoint : 0));
  }
  return table;
}
inline constexpr AsciiClassTable kAsciiClassTable = MakeAsciiClassTable();
// The class bits of a code point below 0x80.
inline uint8_t AsciiClassOf(char32_t c) noexcept { return kAsciiClassTable.classes[c]; }

// The classes beyond ASCII.
bool bIsWideLetter(char32_t c) noexcept;

inline bool bIsBlank(char32_t c) noexcept { return c == U' ' || c == U'\t' || c == 0x00A0; }
inline bool bIsDigit(char32_t c) noexcept { return (c >= U'0' && c <= U'9') || (c >= 0xFF10 && c <= 0xFF19); }
inline bool bIsHexDigit(char32_t c) noexcept {
  if (c < 0x80) return AsciiClassOf(c) & (kAsciiDigit | kAsciiHexLetter);
  return (c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF26) || (c >= 0xFF41 && c <= 0xFF46);
}
inline bool bIsLetter(char32_t c) noexcept {
  if (c < 0x80) return AsciiClassOf(c) & kAsciiLetter;
  return bIsWideLetter(c);
}
inline bool bIsPoint(char32_t c) noexcept { return c == U'.' || c == 0x3002 || c == 0xFF0E; }

// The ASCII sign a code point stands for in operators, or the code point
// itself. Points other than "." stay themselves: callers that accept them ask
// bIsPoint.
char32_t CanonicalWideSign(char32_t c) noexcept;  // for code points from 0x80
inline char32_t CanonicalSign(char32_t c) noexcept { return c < 0x80 ? c : CanonicalWideSign(c); }
// The upper-case ASCII letter of a fixed word a code point spells (ASCII or
// full-width, either case), or 0.
inline char32_t FixedLetter(char32_t c) noexcept {
  constexpr char32_t kFullWidthOffset = 0xFF01 - U'!';
  if ((c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A)) c -= kFullWidthOffset;
  if (c >= U'a' && c <= U'z') c -= U'a' - U'A';
  return c >= U'A' && c <= U'Z' ? c : 0;
}

// Quote characters.
inline constexpr char32_t kApostropheWide = 0xFF07;
inline constexpr char32_t kQuotationWide = 0xFF02;
inline constexpr char32_t kLeftSingleQuote = 0x2018;
inline constexpr char32_t kRightSingleQuote = 0x2019;
inline constexpr char32_t kLeftCornerBracket = 0x300C;
inline constexpr char32_t kRightCornerBracket = 0x300D;
inline constexpr char32_t kLeftDoubleQuote = 0x201C;
inline constexpr char32_t kRightDoubleQuote = 0x201D;
inline constexpr char32_t kLeftWhiteCorner = 0x300E;
inline constexpr char32_t kRightWhiteCorner = 0x300F;
inline constexpr char32_t kEllipsis = 0x2026;
inline constexpr char32_t kBackspace = 0x0008;

inline bool bIsApostrophe(char32_t c) noexcept { return c == u'\'' || c == kApostropheWide; }
inline bool bIsQuotation(char32_t c) noexcept { return c == u'"' || c == kQuotationWide; }
