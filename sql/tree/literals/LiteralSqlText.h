#pragma once
// Literal values written back as SQL text: quoted and escaped text with its
// wide-string prefix, binary values in hexadecimal, every other value in its
// own text form; and the digit counts of a literal's precision.
#include <cstdint>
#include <string>

class CTypedValue;

namespace sql {

class CSqlCommand;

// Appends value to out; a text literal is prefixed " L'" when it is wide
// and command (null for none) lacks its creation flag, else " '"; other
// values are prefixed by a blank. withMaxValue appends "+hMaxVal" to text.
void WriteLiteralSql(const CSqlCommand* command, const CTypedValue& value, std::u16string& out, bool withMaxValue);
// Appends UNHEX('...') with two hexadecimal digits per byte of a non-null
// binary value, nothing between the quotes otherwise.
void WriteHexLiteral(const CTypedValue& value, std::u16string& out);

// Decimal digits of an unsigned number (0 has one).
int32_t nDecimalDigits32(uint32_t value) noexcept;
int32_t nDecimalDigits64(uint64_t value) noexcept;

}  // namespace sql
