#pragma once
// The position of the context's operation table that copies the current
// record between two names of one physical file.
#include "common/component/DatabaseContextFace.h"

void InstallAliasCopyOperations(ContextOperation* table) noexcept;
