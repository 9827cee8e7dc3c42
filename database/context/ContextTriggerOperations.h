#pragma once
// The positions of the context's operation table that declare, enable,
// disable and remove the triggers of files by program.
#include "common/component/DatabaseContextFace.h"

void InstallTriggerOperations(ContextOperation* table) noexcept;
