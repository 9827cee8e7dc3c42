/*
 * Hands a context's call by path to one shared, replaceable function pointer.
 */
#include "vm/interpreter/calls/PathCalls.h"

#include <atomic>

#include "vm/interpreter/context/ExecContext.h"

namespace {

std::atomic<PathCaller> gpfnPathCaller{nullptr};

}  // namespace

void SetPathCaller(PathCaller pfnCaller) noexcept { gpfnPathCaller.store(pfnCaller, std::memory_order_release); }

int32_t CExecContext::CallByPath(const char16_t* pszPath) noexcept {
  // Loaded once, so the null test and the call use the same pointer.
  const PathCaller pfnCaller = gpfnPathCaller.load(std::memory_order_acquire);
  return pfnCaller ? pfnCaller(this, pszPath) : 0;
}
