#pragma once
// The 8-byte text operand through which compiled code refers to a text of
// the literal pool: the link to the previous operand of the same literal
// (0 for the first use), then a zero word. A null operand is two zero words
// and stores nothing.
#include <cstdint>

class CCodeGenerator;
struct CLeaf;

// The largest text literal, terminator included, is one byte below this.
inline constexpr uint32_t kLiteralSizeLimit = 0xffff;

// Writes the operand of a wide text. A null text, or an empty one when
// emptyAsNull is set, gives the null operand; an empty text otherwise is
// stored as its terminator alone. A text too long for a literal is reported
// (message 81) and nothing is written.
void EmitStringOperand(CCodeGenerator& generator, const char16_t* text, bool emptyAsNull) noexcept;
// Writes the operand of the text converted to code page 1252. A character
// the code page lacks becomes '?' and is reported (message 83) at the
// position once the operand is written.
void EmitAnsiStringOperand(CCodeGenerator& generator, const char16_t* text, const CLeaf* position) noexcept;
// Stores the bytes (terminator included) in the pool as a literal of the
// kind and writes the operand that refers to them.
void EmitLiteralOperand(CCodeGenerator& generator, const void* bytes, uint32_t kindFlags, uint32_t size) noexcept;
