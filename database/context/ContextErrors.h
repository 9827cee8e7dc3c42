#pragma once
// Errors the context raises for its own tables.
#include <cstdint>

inline constexpr uint32_t kErrPositionHandle = 72314;  // a saved-position handle that names nothing
inline constexpr uint32_t kErrFractionRange = 72303;   // (fraction, 1, 1000) a place outside the file
