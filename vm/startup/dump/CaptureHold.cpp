/*
 * Holds the component-variable lock and then the capture lock for the object's lifetime; a refusal
 * of the first is kept until bHeld reports it.
 */
#include "vm/startup/dump/CaptureHold.h"

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/SingleThreadMode.h"
#include "vm/startup/threads/LanguageThreads.h"

CCaptureHold::CCaptureHold(std::recursive_mutex& captureLock, CExecContext* context) noexcept : m_context(context) {
  // With a single thread there is nobody to exclude, so neither lock is taken.
  if (gbSingleThread.load(std::memory_order_relaxed)) return;
  m_programLockTaken =
      context ? context->m_pfnLockComponentVariables(context) : bLockComponentVariables(nullptr);
  m_refused = !m_programLockTaken;
  if (m_refused) return;
  m_capture = std::unique_lock<std::recursive_mutex>(captureLock);
}

CCaptureHold::~CCaptureHold() {
  // Unlocked by hand to keep the reverse order: the member's own destructor would run only after
  // the program lock was gone.
  if (m_capture.owns_lock()) m_capture.unlock();
  if (!m_programLockTaken) return;
  if (m_context) m_context->m_pfnUnlockComponentVariables(m_context);
  else UnlockComponentVariables(nullptr);
}

bool CCaptureHold::bHeld(CXError& error) const noexcept {
  if (m_refused) error.SetError(VmModuleInfo(), kErrOperationRefused);
  return !m_refused;
}
