#pragma once
// The positions of the context's operation table that keep the automatic
// identifiers of a data file.
#include "common/component/DatabaseContextFace.h"

void InstallAutoIdOperations(ContextOperation* table) noexcept;
