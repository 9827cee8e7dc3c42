#pragma once
// Byte code as the interpreter runs it: a copy of the code followed by a
// guard of zero bytes, longer than the operands of any instruction. An
// instruction cut short at the code's end (damaged or truncated code) reads
// its missing operands from the guard, never from foreign memory, and the
// next opcode read lies in the guard, where the end instruction (opcode 0)
// refuses to run as an invalid instruction. Every code that runs is taken
// through this copy: module code when it is loaded, and the code that tools
// and tests assemble.
#include <cstdint>
#include <memory>

// The longest fixed operands of an instruction, and the guard: longer, so
// that at least one guard byte is left as the next opcode.
constexpr uint32_t kLongestFixedOperands = 40;
constexpr uint32_t kCodeGuardBytes = 64;

// A copy of the nSize bytes at pCode followed by the guard; null when
// memory is short.
std::unique_ptr<uint8_t[]> pAcceptCode(const uint8_t* pCode, uint32_t nSize) noexcept;
