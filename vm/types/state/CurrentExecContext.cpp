/*
 * Keeps one context pointer per thread and one for the process, and picks the first non-null of
 * given, thread and main.
 */
#include "vm/types/state/CurrentExecContext.h"

#include <atomic>

namespace {
thread_local CExecContext* tpThreadContext = nullptr;
std::atomic<CExecContext*> gpMainContext{nullptr};
}  // namespace

CExecContext* pGetCurrentExecContext(CExecContext* pGiven) noexcept {
  if (pGiven) return pGiven;
  if (tpThreadContext) return tpThreadContext;
  return pMainExecContext();
}

// Pairs with the release store in SetMainExecContext, so a reader sees the context as filled in
// before it was set.
CExecContext* pMainExecContext() noexcept { return gpMainContext.load(std::memory_order_acquire); }

CExecContext* pThreadExecContext() noexcept { return tpThreadContext; }

void SetThreadExecContext(CExecContext* pContext) noexcept { tpThreadContext = pContext; }

void SetMainExecContext(CExecContext* pContext) noexcept { gpMainContext.store(pContext, std::memory_order_release); }
