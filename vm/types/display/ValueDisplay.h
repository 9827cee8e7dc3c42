#pragma once
// One-line texts of values for the debugger: the readable form (texts
// between quotes with control characters named) and the hexadecimal form.
#include <cstdint>
#include <string>

#include "common/strings/CRefString.h"

class CTypedValue;

// Answers of the display forms.
enum : int32_t {
  kDisplayUnavailable = 0,  // the value cannot be shown
  kDisplayComplete = 1,
  kDisplayCut = 2,          // cut to the maximum length
};

// Readable form; a positive maximum cuts the text to that many characters.
int32_t nValueDisplayText(const CTypedValue& value, CRefString* pOut, int32_t nMaximum) noexcept;
// Hexadecimal form; the display type chooses the digit count of integers.
int32_t nValueHexText(const CTypedValue& value, uint16_t nDisplayType, CRefString* pOut, int32_t nMaximum) noexcept;
// Appends one character of the readable form: characters below 32 become a
// name or a number between "<" and ">". True when a carriage return consumed
// the line feed that follows it.
bool AppendCharDisplay(std::u16string& text, char16_t c, char16_t next) noexcept;
// The same for a byte, taken as a character of the text service's code page.
bool AppendByteDisplay(std::u16string& text, uint8_t c, uint8_t next) noexcept;
