#pragma once
// The positions of the context's operation table that describe a
// connection and tell what the core holds of one.
#include "common/component/DatabaseContextFace.h"

void InstallConnectionOperations(ContextOperation* table) noexcept;
