#pragma once
// The language's names of value type codes, as message texts of the
// machine: components ask for them through the machine's interface.
#include <cstdint>

class CRefString;

// The message that names a type code (the 8-bit texts 18 and 110 read as
// 19 and 16; the low byte chooses the row; a code without a row gives the
// unknown type's message).
uint32_t nTypeCodeMessage(uint32_t typeCode) noexcept;

// The name of a type code into text; false, and text empty, when its
// message has no text.
bool bTypeCodeName(uint32_t typeCode, CRefString* text) noexcept;
