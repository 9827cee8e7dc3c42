#pragma once
// Numbers read out of texts, and the number written at an end of a text
// incremented. A decimal text becomes a signed or unsigned 64-bit integer, a
// decimal number or a real after what it holds; a text in another base
// becomes a 32-bit or 64-bit integer. Texts that are no number read as 0 (or
// as the real their leading part gives); nothing here reports an error.
#include <cstdint>

#include "vm/types/numeric/DecimalReading.h"

class CDecimal;
class CRefString;
class CTypedValue;

// Bases of the text readers.
constexpr uint32_t kDecimalBase = 10;
constexpr uint32_t kOctalBase = 8;
constexpr uint32_t kHexadecimalBase = 16;

// A text argument: its string and its type code (16 wide, 19 8-bit text).
struct STextArgument {
  const CRefString* text;
  uint16_t type;
};

// The value read from the text with the base (10: a decimal text); another
// argument type leaves out empty.
void TextToNumber(CTypedValue* out, const STextArgument& argument, uint32_t base) noexcept;
// The base chosen by the first character of letter: 'O'/'o' 8, 'X'/'x' 16,
// anything else the decimal reader.
void TextToNumberByLetter(CTypedValue* out, const STextArgument& argument, const STextArgument& letter) noexcept;

// A decimal text of length units.
void ReadDecimalTextAnsi(const char* text, uint32_t length, CTypedValue* out) noexcept;
void ReadDecimalTextWide(const char16_t* text, uint32_t length, CTypedValue* out) noexcept;
// An unsigned text in base 2 to 36, read up to its first character that is
// no digit of the base; 64 bits wrapping.
void ReadBaseTextAnsi(const char* text, uint32_t length, uint32_t base, CTypedValue* out) noexcept;
void ReadBaseTextWide(const char16_t* text, uint32_t length, uint32_t base, CTypedValue* out) noexcept;

// Places of the increment: the number at the start only, and the handler's
// default (the end, else the start).
constexpr int32_t kIncrementAtStart = 0;
constexpr int32_t kIncrementAtEndOrStart = -1;
// The text with the run of digits at its end (or start) incremented, keeping
// at least as many digits; a text without digits gets the number 1. Answers
// 0 or the string error; out holds what was built.
int TextIncrementNumberAnsi(const CRefString& text, int32_t place, CRefString* out) noexcept;
int TextIncrementNumberWide(const CRefString& text, int32_t place, CRefString* out) noexcept;
