/*
 * Holds one process-wide host pointer; the release store and acquire load let a reader see what
 * was written before the pointer was set.
 */
#include <atomic>

#include "vm/collections/CollectionProtocol.h"

namespace {
std::atomic<ICollectionHost*> g_pHost{nullptr};
}

void SetCollectionHost(ICollectionHost* pHost) noexcept { g_pHost.store(pHost, std::memory_order_release); }

ICollectionHost* pCollectionHost() noexcept { return g_pHost.load(std::memory_order_acquire); }
