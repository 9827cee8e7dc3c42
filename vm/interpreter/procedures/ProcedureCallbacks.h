#pragma once
// Procedures of the application handed to native libraries as plain
// function addresses. Each address is the generated entry of a native
// callback (vm/code/calls/NativeCallback.h) whose words become the
// procedure's integer arguments; the procedure runs in the context that
// asked for the address, on that context's thread, and the first word of
// its result is what the native caller gets back. A context keeps its
// callbacks, one per procedure, until it ends.
#include <cstdint>

class CExecContext;

// The address of the callback of the named procedure (made on first use).
// 0 when the procedure is not found or no callback can be made: the
// context's error is then raised.
uintptr_t pNewProcedureCallback(CExecContext* pContext, const char16_t* pszProcedure) noexcept;
// Frees the callbacks of a context that ends; native code must not call
// them any more.
void FreeProcedureCallbacks(CExecContext* pContext) noexcept;
// Installs the run of a callback's procedure (at library start).
void InstallProcedureCallbackRunner() noexcept;
