#pragma once
// The dispatch loop that the execution loop and nested runs share.
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/RunningCode.h"

// How long the loop runs: while the run flag is set, or until the state
// reaches a return (nested runs).
enum class ELoopEnd { kRunFlagCleared, kStateReturn };

// Runs the code's instructions from its instruction pointer. The common
// cases of the most frequent instructions run inline on the instruction
// pointer and stack top held in locals; every other instruction, and every
// case the inline forms do not take, goes to the handler of the context's
// opcode table. After each instruction the stack's end is checked: the
// stack grows, or error 1058 is raised with the slots past the end dropped.
// The end condition is tested after every table call; the run flag is read
// at every inline jump and FOR step (loops of inline forms stop there too).
void RunDispatchLoop(CExecContext* pContext, CRunningCode* pCode, ELoopEnd end) noexcept;

// Runs the one instruction at the code's instruction pointer through the
// context's opcode table, with the same end check (the debugger's loop).
void DispatchOne(CExecContext* pContext, CRunningCode* pCode) noexcept;
