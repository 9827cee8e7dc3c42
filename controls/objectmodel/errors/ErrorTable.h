#pragma once
// The control library's error definition table: 204 entries of {identifier,
// message number, shown number, level}, in the order the error object
// searches them.
#include <array>

#include "common/errors/CXError.h"

inline constexpr uint32_t kControlsErrorCount = 204;

extern const std::array<gstErrorDef, kControlsErrorCount> kControlsErrorTable;
