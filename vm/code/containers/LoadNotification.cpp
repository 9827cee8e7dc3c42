/*
 * Keeps the one installed notification in an atomic pointer, so setting and reading it need no
 * lock.
 */
#include "vm/code/containers/LoadNotification.h"

#include <atomic>

namespace {
std::atomic<ILoadNotification*> g_notification{nullptr};
}

void SetLoadNotification(ILoadNotification* notification) noexcept { g_notification.store(notification); }
ILoadNotification* pLoadNotification() noexcept { return g_notification.load(); }
