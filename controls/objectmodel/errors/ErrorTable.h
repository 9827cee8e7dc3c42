#pragma once
// The control library's error definition table: 201 entries of {identifier,
// message number, shown number, level}, in the order the error object
// searches them.
#include <array>

#include "common/errors/CXError.h"

inline constexpr uint32_t kControlsErrorCount = 202;

extern const std::array<gstErrorDef, kControlsErrorCount> kControlsErrorTable;
