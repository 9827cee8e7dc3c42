#pragma once
// The positions of the context's operation table that keep bookmarks and
// tell what saved positions and bookmarks stand on.
#include "common/component/DatabaseContextFace.h"

void InstallBookmarkOperations(ContextOperation* table) noexcept;
