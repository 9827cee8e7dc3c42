// The Escape check of long walks: a user who presses Escape stops them.
#pragma once

#include <cstdint>

class CEngineManager;

inline constexpr uint32_t kModuleEscapeCheck = 57;

// Raises 72323 when Escape is down or was pressed since the last check;
// a run without user interface (as the manager was told at start) never
// asks.
void CheckEscape(const CEngineManager& manager);
