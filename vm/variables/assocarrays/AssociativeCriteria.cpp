/*
 * Keeps the installed criteria parser in one atomic pointer, null until set; the release store
 * pairs with the acquire load.
 */
#include "vm/variables/assocarrays/AssociativeCriteria.h"

#include <atomic>

namespace {
std::atomic<PFN_ParseMemberCriteria> gpfnParse{nullptr};
}  // namespace

void SetMemberCriteriaParser(PFN_ParseMemberCriteria pfnParse) noexcept {
  gpfnParse.store(pfnParse, std::memory_order_release);
}

PFN_ParseMemberCriteria pMemberCriteriaParser() noexcept { return gpfnParse.load(std::memory_order_acquire); }
