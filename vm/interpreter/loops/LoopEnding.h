#pragma once
// Ending loops: the end work of the innermost loop (its data-file walk, its
// element iterator), and the ending of every loop a running code opened
// above a kept count, when an error handler leaves them by a jump.
#include <cstddef>
#include <deque>

#include "vm/types/state/LoopState.h"

class CExecContext;

// The end work of the context's innermost loop; its state stays.
void EndLoopWork(CExecContext* pContext, bool bNormal) noexcept;

// Ends, innermost first and as abandoned, the loops whose enclosing states
// a running code saved above its first nKeep; the context's loop state
// becomes the one saved last that remains.
void EndLoopsAbove(CExecContext* pContext, std::deque<SLoopState>& saved, size_t nKeep) noexcept;
