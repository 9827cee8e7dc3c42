#pragma once
// The reserved colour codes of the language (0xF1000000 to 0xF7900002)
// that stand for system colours, and the device colour of a colour value,
// for every deliverable that draws.
#include <cstdint>

namespace colours {

// The system colour index of a code, -1 for a value that is no code.
int32_t nSystemColourIndex(uint32_t colour) noexcept;
// The device colour of a value: a code becomes its system colour, the
// "no colour" values 0xFF000000 and 0xFF000001 and the omitted-argument
// marker 0xFBADC0DE give 0xFFFFFFFF (-1), any other value stays.
uint32_t nColourToRgb(uint32_t colour) noexcept;

}  // namespace colours
