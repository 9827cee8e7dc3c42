#include "vm/variables/arrays/ArrayServiceHooks.h"

namespace {
// Set once at library start, before any code runs.
SArrayServiceHooks gHooks;
}  // namespace

void SetArrayServiceHooks(const SArrayServiceHooks& hooks) noexcept { gHooks = hooks; }

const SArrayServiceHooks& ArrayServiceHooks() noexcept { return gHooks; }
