#pragma once
// The positions of the context's operation table that pass memo texts and
// memo addresses, read parts of memos, and hand out the numbered
// variables of the context.
#include "common/component/DatabaseContextFace.h"

void InstallMemoOperations(ContextOperation* table) noexcept;
