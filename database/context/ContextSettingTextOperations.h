#pragma once
// The positions of the context's operation table that set the texts of
// the file settings and the station name.
#include "common/component/DatabaseContextFace.h"

void InstallSettingTextOperations(ContextOperation* table) noexcept;
