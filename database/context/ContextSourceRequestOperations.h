#pragma once
// The positions of the context's operation table that pass a request on
// to the data source of a file, and the look-up of a query result's query
// object.
#include "common/component/DatabaseContextFace.h"

void InstallSourceRequestOperations(ContextOperation* table) noexcept;
