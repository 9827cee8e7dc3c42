#pragma once
// The positions of the context's operation table that convert data files:
// to the analysis's descriptions, under a new password.
#include "common/component/DatabaseContextFace.h"

void InstallStructureOperations(ContextOperation* table) noexcept;
