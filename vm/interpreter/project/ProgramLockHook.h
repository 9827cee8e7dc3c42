#pragma once
// The lock of the component variables and of the code that must not run on
// two threads at once: a process-wide recursive lock until the machine
// installs its program lock, which serves its waiters in their order of
// arrival and refuses a thread that is being stopped.
#include <atomic>

class CExecContext;

struct SProgramLockHook {
  // False when the calling thread is stopped while it waits.
  bool (*bTake)(CExecContext* pContext) noexcept;
  void (*Release)(CExecContext* pContext) noexcept;
  // Whether the calling thread still holds what it took.
  bool (*bHeld)() noexcept;
};
// Null: the process-wide recursive lock.
extern std::atomic<const SProgramLockHook*> gpProgramLockHook;
