/*
 * Keeps one borrowed context pointer in an atomic with release/acquire ordering, and notes a class
 * change after each store, even of an unchanged pointer.
 */
#include "vm/types/valuetypes/DefaultTypeContext.h"

#include <atomic>

#include "vm/types/classes/ClassesChanged.h"

namespace {
std::atomic<IValueTypeContext*> g_pDefault{nullptr};
}

IValueTypeContext* pDefaultTypeContext() noexcept { return g_pDefault.load(std::memory_order_acquire); }

void SetDefaultTypeContext(IValueTypeContext* pContext) noexcept {
  g_pDefault.store(pContext, std::memory_order_release);
  nNoteClassesChanged();
}
