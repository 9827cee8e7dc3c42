#pragma once
// The positions of the context's operation table that load a record
// variable from a file's current record and store it back.
#include "common/component/DatabaseContextFace.h"

void InstallRecordVariableOperations(ContextOperation* table) noexcept;
