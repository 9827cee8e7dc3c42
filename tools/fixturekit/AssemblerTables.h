#pragma once
// The opcode listing of the byte-code assembler and disassembler: for each
// of the three tables (base up to code version 102, version 7 for 103-509,
// version 8 from 510) the mnemonic of every opcode and its operand layout.
//
// Layout tokens, in operand order: b u8, w u16, d u32, j s32 jump offset,
// t u32 address of a UTF-16 text, n u32 address of an 8-bit text, rN N raw
// bytes, F u32 call flags present from code version 300. A layout starting
// with '!' names a form whose operands depend on earlier operands; '?' is
// an instruction whose operands this kit does not know (its bytes can only
// be written raw).
#include <cstdint>

struct SOpcodeInfo {
  const char* pszName;
  const char* pszLayout;
};

const SOpcodeInfo& OpcodeInfo(uint32_t nCodeVersion, uint8_t nOpcode) noexcept;

// Bytes of a raw constant of a type in byte code (by the low byte of its code).
uint32_t nRawConstantSize(uint8_t nCode) noexcept;
