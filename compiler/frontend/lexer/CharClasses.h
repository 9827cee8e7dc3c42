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
int32_t nUtf16Units(const char* text, int32_t bytes) noexcept;

bool bIsBlank(char32_t c) noexcept;
bool bIsDigit(char32_t c) noexcept;
bool bIsHexDigit(char32_t c) noexcept;
bool bIsLetter(char32_t c) noexcept;
bool bIsPoint(char32_t c) noexcept;

// The ASCII sign a code point stands for in operators, or the code point
// itself. Points other than "." stay themselves: callers that accept them ask
// bIsPoint.
char32_t CanonicalSign(char32_t c) noexcept;
// The upper-case ASCII letter of a fixed word a code point spells (ASCII or
// full-width, either case), or 0.
char32_t FixedLetter(char32_t c) noexcept;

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
