#pragma once
// The positions of the context's operation table that list what an
// analysis describes.
#include "common/component/DatabaseContextFace.h"

void InstallListOperations(ContextOperation* table) noexcept;
