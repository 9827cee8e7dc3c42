#pragma once
// The positions of the context's operation table that serve the context
// itself (its current source, a file's counts, reindexing and the index
// check, the deletion of a data file) and the requests to
// client/server databases, which this engine does not reach.
#include "common/component/DatabaseContextFace.h"

void InstallServiceOperations(ContextOperation* table) noexcept;
