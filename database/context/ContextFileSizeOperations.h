#pragma once
// The positions of the context's operation table that measure the files
// of a data file.
#include "common/component/DatabaseContextFace.h"

void InstallFileSizeOperations(ContextOperation* table) noexcept;
