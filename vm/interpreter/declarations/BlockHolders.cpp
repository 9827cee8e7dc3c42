/*
 * Keeps one process-wide maker function, through which every context makes its block holders.
 */
#include "vm/interpreter/declarations/BlockHolders.h"

#include <atomic>

#include "vm/interpreter/context/ExecContext.h"

namespace {

std::atomic<ObjectHolderMaker> gpfnObjectHolderMaker{nullptr};

}  // namespace

void SetObjectHolderMaker(ObjectHolderMaker pfnMaker) noexcept {
  gpfnObjectHolderMaker.store(pfnMaker, std::memory_order_release);
}

IValueInterface* CExecContext::pNewObjectHolder(uintptr_t nValue, void* pBlock) noexcept {
  // Pairs with the release store: a thread that sees the maker also sees everything written before
  // it was installed.
  const ObjectHolderMaker pfnMaker = gpfnObjectHolderMaker.load(std::memory_order_acquire);
  return pfnMaker && pBlock ? pfnMaker(nValue, pBlock) : nullptr;
}
