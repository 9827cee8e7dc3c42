#pragma once
// The execution context that code running on behalf of no given context
// uses: the one recorded for the current thread, else the main context.
class CExecContext;

// The given context; else the current thread's; else the main one (may be null).
CExecContext* pGetCurrentExecContext(CExecContext* pGiven) noexcept;
// The context recorded for the current thread alone (null when none).
CExecContext* pThreadExecContext() noexcept;
// Records the current thread's context (null forgets it).
void SetThreadExecContext(CExecContext* pContext) noexcept;
void SetMainExecContext(CExecContext* pContext) noexcept;
// The main context alone (null when none).
CExecContext* pMainExecContext() noexcept;
