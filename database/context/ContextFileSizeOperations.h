#pragma once
// The position of the context's operation table that measures the files
// of a logical data file.
#include "common/component/DatabaseContextFace.h"

void InstallFileSizeOperations(ContextOperation* table) noexcept;
