#pragma once
// Starts of counted FOR loops: each saves the enclosing loop's state, sets
// the counter, limit and step pointers from the stack and the instruction,
// and answers 1 when the body is entered, 0 when the loop is skipped (the
// enclosing state then back in place) or a failure was raised.
#include <cstdint>

class CExecContext;

// Explicit operand kinds: counter c (1-4), limit a, step b.
int nStartForLoop(CExecContext* pContext, uint8_t c, uint8_t a, uint8_t b) noexcept;
// Kinds from the slot types; form 0xfffe (counter from the stack), 0xffff
// (own counter from 1, step 1) or a local variable number.
int nStartForLoopTyped(CExecContext* pContext, uint16_t nForm) noexcept;
// Real loop whose counter is a local variable.
int nStartRealForLoop(CExecContext* pContext, uint16_t nVariable) noexcept;
// Counted passes: the limit on top re-evaluated on every pass; 1 while
// the body runs.
int bLoopPassWithLimit(CExecContext* pContext) noexcept;
int bLoopPassWithStepAndLimit(CExecContext* pContext) noexcept;

// The operand setters of the starts. Limit and step kinds: 1 a value on
// the stack, 2 an enclosing loop's counter (a u32 operand: the saved
// records to skip), 3 a variable reference on the stack. False when the
// start fails (the error raised or reported as code newer than the engine).
bool bSetLoopCounterFromStack(CExecContext* pContext) noexcept;
bool bSetLoopLimit(CExecContext* pContext, uint8_t nKind) noexcept;
bool bSetLoopStep(CExecContext* pContext, uint8_t nKind) noexcept;
bool bSetRealLoopLimit(CExecContext* pContext, uint8_t nKind) noexcept;
bool bSetRealLoopStep(CExecContext* pContext, uint8_t nKind) noexcept;
// The limit by its kind, then local variable v as the counter, given the
// start value then on top.
bool bSetLoopCounterVariable(CExecContext* pContext, uint16_t v, uint8_t nLimitKind) noexcept;
bool bSetRealLoopCounterVariable(CExecContext* pContext, uint16_t v, uint8_t nLimitKind) noexcept;
