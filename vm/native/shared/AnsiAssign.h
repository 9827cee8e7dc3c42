#pragma once
// The 8-bit assignment of a reference-counted string from a counted text.
#include <cstdint>

class CRefString;

// Gives pTarget (which holds no text) a fresh block with n bytes of pText;
// n = -1 measures up to the terminating zero. A null text or a length of 0
// leaves it empty and answers 0; a length above the longest string answers
// 108.
int nAssignAnsiN(CRefString* pTarget, const char* pText, int32_t n) noexcept;
