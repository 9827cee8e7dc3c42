#pragma once
// The positions of the context's operation table that set the numbered
// options of a file or of an item.
#include "common/component/DatabaseContextFace.h"

void InstallOptionOperations(ContextOperation* table) noexcept;
