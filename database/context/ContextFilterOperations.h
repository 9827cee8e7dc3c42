#pragma once
// The positions of the context's operation table that filter a file, save
// and restore its positions and count its key entries.
#include "common/component/DatabaseContextFace.h"

void InstallFilterOperations(ContextOperation* table) noexcept;
