/*
 * Keeps one process-wide runner pointer, null until one is registered, readable while another
 * thread sets it.
 */
#include "vm/types/instances/InstanceProcedures.h"

#include <atomic>

namespace {
std::atomic<IInstanceProcedures*> gRunner{nullptr};
}

void SetInstanceProcedures(IInstanceProcedures* runner) noexcept { gRunner.store(runner); }
IInstanceProcedures* pInstanceProcedures() noexcept { return gRunner.load(); }
