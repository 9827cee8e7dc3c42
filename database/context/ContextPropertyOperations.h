#pragma once
// The positions of the context's operation table that read and write the
// properties of a name the program wrote (a file).
#include "common/component/DatabaseContextFace.h"

void InstallPropertyOperations(ContextOperation* table) noexcept;
