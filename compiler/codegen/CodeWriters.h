#pragma once
// The writers of the raw code: each appends its value little-endian at the
// end of the buffer and answers 1, or 0 when the buffer could not grow
// (nothing is written then).
#include <cstdint>

class CGrowBuffer;

int32_t EmitByte(CGrowBuffer& code, uint8_t value) noexcept;
int32_t EmitWord(CGrowBuffer& code, uint16_t value) noexcept;
int32_t EmitDword(CGrowBuffer& code, uint32_t value) noexcept;
// Two 32-bit values, the first first; both or nothing are written.
int32_t EmitQword(CGrowBuffer& code, uint32_t first, uint32_t second) noexcept;
