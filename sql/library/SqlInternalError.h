#pragma once
// An internal failure of this library (module 10), raised where execution
// cannot go on: it ends the statement being executed.
#include <cstdint>

namespace sql {

inline constexpr uint32_t kErrNoCollationComparer = 28000012;

struct SqlInternalError {
  int32_t position;
  uint32_t error;
};

}  // namespace sql
