#pragma once
// The positions of the context's operation table that hand out the items
// and descriptions of files, add items and full-text indexes to a
// description the program builds and declare it, and check analysis files.
#include "common/component/DatabaseContextFace.h"

void InstallDescriptionOperations(ContextOperation* table) noexcept;
