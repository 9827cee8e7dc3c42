#pragma once
// The positions of the context's operation table that put groups of the
// context's variables back to their starting values.
#include "common/component/DatabaseContextFace.h"

void InstallDefaultsOperations(ContextOperation* table) noexcept;
