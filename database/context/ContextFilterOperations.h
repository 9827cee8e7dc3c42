#pragma once
// The positions of the context's operation table that filter a file, save
// and restore its positions, place it in thousandths and count its key
// entries and records.
#include "common/component/DatabaseContextFace.h"

void InstallFilterOperations(ContextOperation* table) noexcept;
