#pragma once
// The control library's question to the database engine's manager.
#include <cstdint>

#include "common/component/DatabaseManager.h"

class IComponentManager;

// Whether the engine is inside its own message pump; 0 without a manager or
// when the engine's gate cannot be made.
uintptr_t nAskDatabasePumping(IComponentManager* manager) noexcept;
