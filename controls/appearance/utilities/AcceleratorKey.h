#pragma once
// The accelerator key of a caption: the character after its first
// ampersand, in upper case (the digit row of the French keyboard giving
// its digits), plus 0x40000000 when it is a digit or a capital letter.
#include <cstdint>

inline constexpr uint32_t kAcceleratorMark = 0x40000000;

uint32_t nGetAcceleratorKey(const char16_t* caption) noexcept;
