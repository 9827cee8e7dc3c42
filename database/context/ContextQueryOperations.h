#pragma once
// The positions of the context's operation table that run queries: by
// their text, by their name and by a description the caller gives.
#include "common/component/DatabaseContextFace.h"

void InstallQueryOperations(ContextOperation* table) noexcept;
