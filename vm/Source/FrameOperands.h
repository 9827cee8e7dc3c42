#pragma once
// The operands an instruction takes from the evaluation stack, checked
// against the running frame before its handler runs: byte code comes from
// outside, and an instruction that would take slots below the frame's
// floor (the caller's slots, or memory below the stack) is refused as an
// invalid instruction, fatally, instead of running.
#include <cstdint>

#include "vm/Source/ExecContext.h"

// The fixed number of slots the opcode of the table takes from the top (0
// for an opcode whose count lies in its operands: its handler checks it).
uint8_t nFrameOperands(const OpcodeHandler* pTable, uint8_t nOpcode) noexcept;

// Whether the running frame holds the operands of the opcode; when it does
// not, error 1001 is raised fatally.
bool bFrameHoldsOperands(CExecContext* pContext, uint8_t nOpcode) noexcept;
