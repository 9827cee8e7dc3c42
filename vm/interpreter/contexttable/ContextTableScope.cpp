#include <utility>

#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterHooks.h"

// Operations of the context's table through which a component changes the
// context's scope words, its notify interface and the machine's global
// hooks.

uintptr_t CExecContext::SetGlobalHooks(uintptr_t nFirst, void* pFirstHook, void* pSecondHook) noexcept {
  InterpreterHooks().apGlobalHooks[0] = pFirstHook;
  InterpreterHooks().apGlobalHooks[1] = pSecondHook;
  return nFirst;
}

// The record's first word is the caller's own; words 1 to 3 are exchanged
// with the two object records and the iteration object, in that order.
IExecContext* CExecContext::SwapScope(void** ppRecord) noexcept {
  if (ppRecord) {
    std::swap(m_pObjectRecord, ppRecord[1]);
    std::swap(m_pObjectRecord2, ppRecord[2]);
    std::swap(m_pIteration, ppRecord[3]);
  }
  return this;
}

IRunNotify* CExecContext::SetNotifyInterface(IRunNotify* pNotify) noexcept {
  return std::exchange(m_pRunNotify, pNotify);
}
