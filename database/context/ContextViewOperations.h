#pragma once
// The positions of the context's operation table that make, run and
// destroy views.
#include "common/component/DatabaseContextFace.h"

void InstallViewOperations(ContextOperation* table) noexcept;
