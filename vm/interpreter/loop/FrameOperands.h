#pragma once
// The operands an instruction takes from the evaluation stack, checked
// against the running frame before its handler runs: byte code comes from
// outside, and an instruction that would take slots below the frame's
// floor (the caller's slots, or memory below the stack) is refused as an
// invalid instruction, fatally, instead of running.
#include <cstdint>

#include "vm/interpreter/context/ExecContext.h"

// The fixed number of slots each opcode of the table takes from the top,
// indexed by opcode (0 for an opcode whose count lies in its operands: its
// handler checks it; all 0 for a table the machine does not know).
const uint8_t* pFrameOperandCounts(const OpcodeHandler* pTable) noexcept;

// Raises error 1001 fatally: the running frame lacks an instruction's
// operands.
void RefuseFrameOperands(CExecContext* pContext) noexcept;

// Whether the running frame holds the operands of the opcode; when it does
// not, error 1001 is raised fatally.
inline bool bFrameHoldsOperands(CExecContext* pContext, uint8_t nOpcode) noexcept {
  if (pContext->bRunHolds(pFrameOperandCounts(pContext->m_pOpcodeTable)[nOpcode])) [[likely]]
    return true;
  RefuseFrameOperands(pContext);
  return false;
}
