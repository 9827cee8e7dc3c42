/*
 * One process-wide pointer: the release store and acquire load let a reader see everything written
 * before publication.
 */
#include "vm/types/dictionary/MachineTypes.h"

#include <atomic>

namespace {

std::atomic<IDictionaryTypes*> gpTypes{nullptr};

}  // namespace

IDictionaryTypes* pMachineTypes() noexcept { return gpTypes.load(std::memory_order_acquire); }

void SetMachineTypes(IDictionaryTypes* pTypes) noexcept { gpTypes.store(pTypes, std::memory_order_release); }
