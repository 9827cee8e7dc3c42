#pragma once
// Constants of the compiled code: a typed value written in the form its
// type code selects (a 32-bit integer, a ten-byte field, a numeric image, a
// buffer, a text constant), the Null constant, and text constants whose
// texts go to the literal pool.
#include <cstdint>

class CCodeGenerator;
class CTypedValue;
struct CLeaf;

// Opcodes of constants.
enum : uint8_t {
  kOpPushEmpty = 11,
  kOpTypedConstant = 75,
  kOpPushInt32 = 163,
  kOpWideTextConstant = 9,
  kOpAnsiTextConstant = 31,
  kOpAnsiTextInWideCode = 224,
};

// The type word of the Null constant (an integer with the Null flag).
inline constexpr uint16_t kNullConstantType = 0x0108;

// Writes the value in the form of its type; a null value, or one with the
// Null flag, gives the Null constant. The position serves the message of a
// text that code page 1252 cannot hold.
void EmitConstant(CCodeGenerator& generator, const CTypedValue* value, const CLeaf* position) noexcept;
void EmitBooleanConstant(CCodeGenerator& generator, bool truth) noexcept;
void EmitNullConstant(CCodeGenerator& generator) noexcept;
// A text constant of a wide text (null or empty: the null operand).
void EmitStringConstant(CCodeGenerator& generator, const char16_t* text, const CLeaf* position) noexcept;
// A text constant of an 8-bit text, stored without conversion.
void EmitAnsiStringConstant(CCodeGenerator& generator, const char* text) noexcept;
