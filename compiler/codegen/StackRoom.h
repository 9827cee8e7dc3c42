#pragma once

#include <cstddef>

// The generator walks expressions recursively: a compilation runs on a
// stack of its own, large enough for the deepest nesting the parser lets
// through, and every walk step checks that room is left before it goes
// deeper, so that no text can exhaust the stack.

// Runs work(argument) on a large stack of its own on the calling thread
// (thread-local state stays the caller's); on the current stack when no
// such stack can be had.
void RunOnCompileStack(void (*work)(void*), void* argument) noexcept;

// True while the current stack has room for one more step of a walk.
bool bStackRoomLeft() noexcept;
