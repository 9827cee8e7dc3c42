/*
 * Turns a list of handlers and their operand counts into byte arrays indexed by opcode, one for
 * each of the three opcode tables. The arrays are built together on the first look-up and only
 * read after that. bFrameHoldsOperands picks the array of the context's table, asks the context
 * whether the run holds that many slots, and comes to RefuseFrameOperands when it does not.
 */
#include "vm/interpreter/loop/FrameOperands.h"

#include <array>

#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/loop/OpcodeTables.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Ties a count to the handler's address rather than to an opcode number, so one entry serves
// whichever opcodes a table binds to that handler. A handler left out of the list counts as 0, and
// the check then asks for no slots on its behalf.
struct SOperands {
  OpcodeFn pfn;
  uint8_t n;
};

// The handlers whose operands are fixed slots on top.
constexpr SOperands kOperands[] = {
    {OpChainedCompare, 3},
    // two operands: binary operators, their jump forms, reference stores
    {OpAnd, 2}, {OpOr, 2}, {OpAdd, 2}, {OpSub, 2}, {OpMul, 2}, {OpDiv, 2}, {OpMod, 2}, {OpPow, 2},
    {OpAddInt, 2}, {OpSubInt, 2}, {OpMulInt, 2}, {OpDivInt, 2}, {OpModInt, 2}, {OpAddReal, 2},
    {OpSubReal, 2}, {OpMulReal, 2}, {OpDivReal, 2}, {OpAddStr, 2}, {OpAndBool, 2}, {OpOrBool, 2},
    {OpAndJumpIfFalse, 2}, {OpOrJumpIfFalse, 2}, {OpAndBoolJumpIfFalse, 2}, {OpOrBoolJumpIfFalse, 2},
    {OpNe, 2}, {OpLt, 2}, {OpLe, 2}, {OpEq, 2}, {OpGe, 2}, {OpGt, 2},
    {OpNeInt, 2}, {OpLtInt, 2}, {OpLeInt, 2}, {OpEqInt, 2}, {OpGeInt, 2}, {OpGtInt, 2},
    {OpNeReal, 2}, {OpLtReal, 2}, {OpLeReal, 2}, {OpEqReal, 2}, {OpGeReal, 2}, {OpGtReal, 2},
    {OpNeStr, 2}, {OpLtStr, 2}, {OpLeStr, 2}, {OpEqStr, 2}, {OpGeStr, 2}, {OpGtStr, 2},
    {OpNeJumpIfFalse, 2}, {OpLtJumpIfFalse, 2}, {OpLeJumpIfFalse, 2}, {OpEqJumpIfFalse, 2},
    {OpGeJumpIfFalse, 2}, {OpGtJumpIfFalse, 2}, {OpNeIntJumpIfFalse, 2}, {OpLtIntJumpIfFalse, 2},
    {OpLeIntJumpIfFalse, 2}, {OpEqIntJumpIfFalse, 2}, {OpGeIntJumpIfFalse, 2}, {OpGtIntJumpIfFalse, 2},
    {OpNeRealJumpIfFalse, 2}, {OpLtRealJumpIfFalse, 2}, {OpLeRealJumpIfFalse, 2},
    {OpEqRealJumpIfFalse, 2}, {OpGeRealJumpIfFalse, 2}, {OpGtRealJumpIfFalse, 2},
    {OpNeStrJumpIfFalse, 2}, {OpLtStrJumpIfFalse, 2}, {OpLeStrJumpIfFalse, 2}, {OpEqStrJumpIfFalse, 2},
    {OpGeStrJumpIfFalse, 2}, {OpGtStrJumpIfFalse, 2},
    {OpLooseEq, 2}, {OpVeryLooseEq, 2}, {OpStartsWith, 2}, {OpLooseEqStr, 2}, {OpVeryLooseEqStr, 2},
    {OpStartsWithStr, 2}, {OpLooseEqJumpIfFalse, 2}, {OpVeryLooseEqJumpIfFalse, 2},
    {OpStartsWithJumpIfFalse, 2}, {OpLooseEqStrJumpIfFalse, 2}, {OpVeryLooseEqStrJumpIfFalse, 2},
    {OpStartsWithStrJumpIfFalse, 2},
    {OpAssignRef, 2}, {OpAddAssignRef, 2}, {OpSubAssignRef, 2}, {OpSwapRefs, 2},
    // one operand: unary operators, conditions, pops and stores
    {OpNeg, 1}, {OpNot, 1}, {OpNotBool, 1}, {OpNotJumpIfFalse, 1}, {OpNotBoolJumpIfFalse, 1},
    {OpTestTrue, 1}, {OpTestFalse, 1}, {OpJumpIfFalse, 1}, {OpJumpIfTrue, 1}, {OpBranchIfFalse, 1},
    {OpJumpIfZero, 1}, {OpJumpIfNonzero, 1}, {OpDeref, 1}, {OpIncRef, 1}, {OpDecRef, 1},
    {OpStoreLocal, 1}, {OpPop, 1}, {OpPopUnused, 1}, {OpSetResult, 1}, {OpConvertTop, 1},
    {OpSlotToCurrent, 1}, {OpInstanceOf, 1}, {OpInstanceOf2, 1},
    {OpConvertBelowTop, 2},
};

using Counts = std::array<uint8_t, 256>;

// The table must have 256 readable entries, one for each value of an opcode byte. An opcode bound
// to OpChainedCompare gets 3, one bound to OpNeg gets 1.
Counts CountsOf(const OpcodeHandler* pTable) noexcept {
  Counts counts{};
  for (size_t i = 0; i < counts.size(); ++i)
    for (const SOperands& entry : kOperands)
      if (pTable[i].pfnHandler == entry.pfn) counts[i] = entry.n;
  return counts;
}

// The three tables with their counts, the tables' addresses kept so that a
// look-up compares them without calls.
struct SAllCounts {
  const OpcodeHandler* pBase = pBaseOpcodeTable();
  const OpcodeHandler* pV7 = pVersion7OpcodeTable();
  const OpcodeHandler* pV8 = pVersion8OpcodeTable();
  // Members are initialised in the order they are declared, so the three table pointers must stay
  // above the counts that read them.
  Counts base = CountsOf(pBase);
  Counts v7 = CountsOf(pV7);
  Counts v8 = CountsOf(pV8);
};

}  // namespace

const uint8_t* pFrameOperandCounts(const OpcodeHandler* pTable) noexcept {
  // Built once, even when several threads make the first call together; static storage keeps the
  // returned pointers valid after the return.
  static const SAllCounts counts;
  static constexpr Counts kNone{};
  if (pTable == counts.pV8) return counts.v8.data();
  if (pTable == counts.pV7) return counts.v7.data();
  if (pTable == counts.pBase) return counts.base.data();
  // An unknown table still gets 256 readable zeros, so the caller can index the result without a
  // null test.
  return kNone.data();
}

void RefuseFrameOperands(CExecContext* pContext) noexcept {
  // The error is put in the context first, because RaiseFatal is handed none.
  SetVmError(&pContext->m_clError, kErrInvalidInstruction);
  pContext->RaiseFatal();
}
